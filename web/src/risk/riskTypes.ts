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

/** Critical findings first; a stable sort, so each severity keeps the order it was found in. */
export function sortBySeverity(findings: RiskFinding[]): RiskFinding[] {
  return findings.sort((a, b) => SEVERITY_RANK[a.severity] - SEVERITY_RANK[b.severity]);
}
