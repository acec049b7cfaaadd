import { describe, expect, it } from 'vitest';
import type { RiskFinding } from '../risk';
import { makeDoc, node } from '../store/testDoc';
import { assumptionMeter, riskReportHint, riskReportLabel } from './sheetTexts';

const finding = (severity: RiskFinding['severity']): RiskFinding => ({ id: 'r', severity, target: null, source: 'static', title: 't', detail: 'd' });
const assumed = (n: number) => Object.fromEntries(Array.from({ length: n }, (_, i) => [`k${i}`, { value: 1, prov: 'assumed' as const }]));

describe('document sheet texts', () => {
  it.each<[RiskFinding['severity'][], string]>([
    [['critical', 'warning', 'critical'], 'RISK REPORT — 2 CRITICAL'],
    [['warning', 'warning'], 'RISK REPORT — WARNINGS'],
  ])('%j reads %s', (severities, label) => {
    expect(riskReportLabel(severities.map(finding))).toBe(label);
  });

  it('names the declared budgets in the hint only when a p95 budget is set', () => {
    expect(riskReportHint(makeDoc())).toBe('deterministic findings — provable from the diagram, recomputed on every edit. fix the design and they clear themselves.');
    expect(riskReportHint(makeDoc({ budgets: { sloP95Ms: 200 } }))).toContain('diagram and your declared budgets, recomputed');
  });

  it.each([
    [{}, 0, 0],
    [{ a: node(0, 0) }, 0, 0],
    [{ a: node(0, 0, { contract: assumed(2) }) }, 2, 24],
    [{ a: node(0, 0, { contract: assumed(5) }), b: node(0, 0, { contract: assumed(4) }) }, 9, 100],
  ])('assumption meter %#', (nodes, count, percent) => {
    expect(assumptionMeter(makeDoc({ nodes }))).toEqual({ assumed: count, percent });
  });
});
