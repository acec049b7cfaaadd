import { describe, expect, it } from 'vitest';
import type { LabNodeStats } from '../../risk';
import { liveState, riskPill, type RiskMark } from './liveState';

const stats = (over: Partial<LabNodeStats>): LabNodeStats => ({
  node: 'n', label: 'n', role: 'service', up: true, shed: 0, down: 0, downstreamFail: 0,
  p95Ms: 12, slots: 10, inflight: 0, queued: 0, queueMax: 0, ...over,
});

describe('liveState', () => {
  it.each([
    ['a quiet node', {}, ' node-live-ok', 0, 0, undefined],
    ['a node at 80 % of its slots', { inflight: 8 }, ' node-live-ok', 0.8, 1, 'warning'],
    ['a node above 90 %', { inflight: 10 }, ' node-live-ok', 1, 1, 'critical'],
    ['more in flight than slots', { inflight: 30 }, ' node-live-ok', 1, 1, 'critical'],
    ['no slots at all', { slots: 0, inflight: 5 }, ' node-live-ok', 0, 0, undefined],
    ['a node that sheds', { shed: 2 }, ' node-live-warn', 0, 1, 'warning'],
    ['a generator with failures', { role: 'generator', downstreamFail: 3 }, ' node-live-warn', 0, 0, undefined],
    ['a killed node', { up: false, inflight: 9, down: 1 }, ' node-live-down', 0.9, 3, 'critical'],
  ] as const)('%s', (_, over, liveClass, utilisation, count, severity) => {
    expect(liveState(stats(over))).toMatchObject({ liveClass, utilisation, count, severity });
  });

  it('adds shed, down and downstream failures into one problem count', () => {
    expect(liveState(stats({ shed: 1, down: 2, downstreamFail: 4 })).problems).toBe(7);
  });
});

describe('riskPill', () => {
  const warn: RiskMark = { severity: 'warning', count: 2 };
  const crit: RiskMark = { severity: 'critical', count: 1 };
  it.each([
    ['no findings, no run', undefined, undefined, 0, undefined],
    ['static findings alone', warn, undefined, 2, 'warning'],
    ['a killed node adds one and turns critical', warn, stats({ up: false }), 3, 'critical'],
    ['a quiet run keeps the static severity', crit, stats({}), 1, 'critical'],
    ['a busy node without static findings', undefined, stats({ inflight: 8 }), 1, 'warning'],
  ] as const)('%s', (_, risk, s, count, severity) => {
    expect(riskPill(risk, s ? liveState(s) : undefined)).toEqual({ count, severity });
  });
});
