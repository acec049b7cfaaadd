import type { Document } from '@vantrel/document';
import { describe, expect, it } from 'vitest';
import { docWith } from '../verify/testFlows';
import type { LabNodeStats } from './labStats';
import { liveRisks } from './liveRisks';
import { riskList } from './riskList';
import type { RiskFinding } from './riskTypes';
import { risksByNode } from './risksByNode';
import { staticRisks } from './staticRisks';

const byId = <T,>(o: Record<string, T>): Map<string, T> => new Map(Object.entries(o));

const stats = (node: string, over: Partial<LabNodeStats> = {}): LabNodeStats => ({
  node,
  label: 'Api',
  role: 'service',
  up: true,
  shed: 0,
  down: 0,
  downstreamFail: 0,
  p95Ms: 0,
  slots: 0,
  inflight: 0,
  queued: 0,
  queueMax: 0,
  ...over,
});

const doc = (sloP95Ms?: number): Document => ({
  ...docWith({ api: { type: 'server' }, gen: { type: 'user' } }),
  ...(sloP95Ms === undefined ? {} : { budgets: { sloP95Ms } }),
});

const lines = (findings: RiskFinding[]) => findings.map((f) => `${f.id} ${f.severity} ${f.title}: ${f.detail}`);

describe('liveRisks', () => {
  it.each<[string, Partial<LabNodeStats>, string[]]>([
    [
      'all slots busy',
      { slots: 10, inflight: 10 },
      ['live-sat:api critical Saturating now: Api at 100% of 10 slots — queueing begins, latency is climbing.'],
    ],
    ['90 % busy is hot, not saturated', { slots: 10, inflight: 9 }, ['live-hot:api warning Running hot: Api at 90% slot utilization — little headroom left.']],
    ['a rounded percentage', { slots: 3, inflight: 2.5 }, ['live-hot:api warning Running hot: Api at 83% slot utilization — little headroom left.']],
    ['70 % busy', { slots: 10, inflight: 7 }, []],
    ['no slots', { slots: 0, inflight: 5 }, []],
    ['a queue 80 % full', { queued: 8, queueMax: 10 }, ['live-q:api warning Queue near capacity: Api: 8/10 queued — sheds start when it fills.']],
    ['a queue 70 % full', { queued: 7, queueMax: 10 }, []],
    ['a queue without a limit', { queued: 7, queueMax: 0 }, []],
    [
      'one failure',
      { shed: 1 },
      ['live-fail:api warning Failures observed: Api: 1 failed request this run (shed 1 · rejected 0 · downstream 0).'],
    ],
    [
      'two failures',
      { down: 1, downstreamFail: 1 },
      ['live-fail:api warning Failures observed: Api: 2 failed requests this run (shed 0 · rejected 1 · downstream 1).'],
    ],
    ['a generator’s failures', { role: 'generator', shed: 5 }, []],
    [
      'a node that is down gets nothing else',
      { up: false, down: 4, slots: 10, inflight: 10, shed: 3 },
      ['live-down:api critical Down — refusing traffic: Api is killed; 4 arrivals rejected so far. Everything depending on it is failing.'],
    ],
    [
      'the rules of one entry in order, critical first',
      { slots: 4, inflight: 4, queued: 9, queueMax: 10, shed: 2 },
      [
        'live-sat:api critical Saturating now: Api at 100% of 4 slots — queueing begins, latency is climbing.',
        'live-q:api warning Queue near capacity: Api: 9/10 queued — sheds start when it fills.',
        'live-fail:api warning Failures observed: Api: 2 failed requests this run (shed 2 · rejected 0 · downstream 0).',
      ],
    ],
  ])('%s', (_name, over, expected) => {
    const found = liveRisks(doc(), byId({ api: stats('api', over) }));
    expect(lines(found)).toEqual(expected);
    expect(found.every((f) => f.source === 'live' && f.target === 'api')).toBe(true);
  });

  it.each<[string, number | undefined, Partial<LabNodeStats>, string[]]>([
    [
      'a generator over the budget',
      300,
      { role: 'generator', p95Ms: 312.4 },
      ['live-slo:gen critical SLO breached (measured): Client p95 is 312 ms against the declared 300 ms budget — measured on the live run.'],
    ],
    ['a generator within the budget', 300, { role: 'generator', p95Ms: 300 }, []],
    ['no budget', undefined, { role: 'generator', p95Ms: 5000 }, []],
    ['a slow node that is not a generator', 300, { p95Ms: 5000 }, []],
  ])('latency budget: %s', (_name, budget, over, expected) => {
    expect(lines(liveRisks(doc(budget), byId({ gen: stats('gen', over) })))).toEqual(expected);
  });

  it('skips statistics for nodes the document does not have, and sorts critical first', () => {
    const found = liveRisks(
      doc(),
      byId({
        api: stats('api', { slots: 10, inflight: 8 }),
        gone: stats('gone', { up: false }),
        proto: stats('constructor', { up: false }),
        gen: stats('gen', { label: 'Shoppers', up: false }),
      }),
    );
    expect(found.map((f) => f.id)).toEqual(['live-down:gen', 'live-hot:api']);
    expect(found[0].detail).toBe('Shoppers is killed; 0 arrivals rejected so far. Everything depending on it is failing.');
  });
});

describe('risksByNode', () => {
  const finding = (target: string | null, severity: RiskFinding['severity']): RiskFinding => ({
    id: `r:${target}`,
    severity,
    target,
    source: 'static',
    title: '',
    detail: '',
  });

  it('keeps the worst severity and counts every finding of a node', () => {
    const byNode = risksByNode([
      finding('a', 'warning'),
      finding('b', 'warning'),
      finding('a', 'critical'),
      finding(null, 'warning'),
      finding('a', 'warning'),
    ]);
    expect([...byNode]).toEqual([
      ['a', { severity: 'critical', count: 3 }],
      ['b', { severity: 'warning', count: 1 }],
    ]);
  });

  it('counts nothing for "no-obs"', () => {
    const d = docWith({ a: { type: 'lambda' }, b: { type: 'lambda' }, c: { type: 'lambda' }, e: { type: 'lambda' } });
    expect(staticRisks(d).map((f) => f.id)).toEqual(['no-obs']);
    expect(risksByNode(staticRisks(d)).size).toBe(0);
  });
});

describe('riskList', () => {
  const d = { ...docWith({ api: { type: 'server' }, q: { type: 'queue' } }), edges: {} };
  const lab = byId({ api: stats('api', { shed: 1 }) });

  it('lists the live findings before the static ones while the lab is open, without sorting them together', () => {
    expect(riskList(d, { open: true, stats: lab }, staticRisks(d)).map((f) => f.id)).toEqual(['live-fail:api', 'deadq:q']);
  });

  it('lists the static findings alone while the lab is closed', () => {
    expect(riskList(d, { open: false, stats: lab }, staticRisks(d))).toBe(staticRisks(d));
  });
});
