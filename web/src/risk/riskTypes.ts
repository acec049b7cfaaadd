export type Severity = 'critical' | 'warning';

export interface RiskFinding {
  /** The rule's id, ":" and the node id, or "no-obs". */
  id: string;
  severity: Severity;
  /** The node the finding is about; null only for "no-obs". */
  target: string | null;
  source: 'static' | 'live';
  title: string;
  detail: string;
}

/** Per-node summary: the worst severity and how many findings target the node. */
export interface NodeRisk {
  severity: Severity;
  count: number;
}

/** A lower rank is worse and sorts first. */
export const SEVERITY_RANK: Readonly<Record<Severity, number>> = { critical: 0, warning: 1 };

/**
 * Critical findings first, in place; stable, so each severity keeps the order it was found in. One pass
 * into a list per rank rather than a sort by comparison: a large diagram has tens of thousands of findings.
 */
export function sortBySeverity(findings: RiskFinding[]): RiskFinding[] {
  const byRank: RiskFinding[][] = [];
  for (const f of findings) (byRank[SEVERITY_RANK[f.severity]] ??= []).push(f);
  let at = 0;
  for (const list of byRank) for (const f of list ?? []) findings[at++] = f;
  return findings;
}
