import { mapKeys, type Document } from '@vantrel/document';
import type { RiskFinding } from '../risk';
import { docAssumedCount } from '../store/useDoc';

/** "RISK REPORT — 2 CRITICAL", or "RISK REPORT — WARNINGS" when nothing is critical. */
export function riskReportLabel(findings: readonly RiskFinding[]): string {
  const critical = findings.filter((f) => f.severity === 'critical').length;
  return `RISK REPORT — ${critical > 0 ? `${critical} CRITICAL` : 'WARNINGS'}`;
}

export function riskReportHint(doc: Pick<Document, 'budgets'>): string {
  const budgets = doc.budgets?.sloP95Ms !== undefined ? ' and your declared budgets' : '';
  return `deterministic findings — provable from the diagram${budgets}, recomputed on every edit. fix the design and they clear themselves.`;
}

/** The assumption meter: 12 % per assumed value, capped at 100; empty for a diagram without nodes. */
export function assumptionMeter(doc: Pick<Document, 'nodes'>): { assumed: number; percent: number } {
  const assumed = docAssumedCount(doc);
  const percent = mapKeys(doc.nodes).length === 0 ? 0 : Math.min(100, 12 * assumed);
  return { assumed, percent };
}

/** The multi-selection counts line; every word stays plural, as the heading reads. */
export function multiCounts(m: { nodes: unknown[]; edges: unknown[]; boxes: unknown[]; texts: unknown[] }): string {
  return `${m.nodes.length} components · ${m.edges.length} arrows · ${m.boxes.length} boxes · ${m.texts.length} notes`;
}
