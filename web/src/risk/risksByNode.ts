import { SEVERITY_RANK, type NodeRisk, type RiskFinding } from './riskTypes';

/** The worst severity and the number of findings per target node; untargeted findings are not counted. */
export function risksByNode(findings: readonly RiskFinding[]): Map<string, NodeRisk> {
  const byNode = new Map<string, NodeRisk>();
  for (const finding of findings) {
    if (finding.target === null) continue;
    const risk = byNode.get(finding.target);
    if (!risk) byNode.set(finding.target, { severity: finding.severity, count: 1 });
    else {
      if (SEVERITY_RANK[finding.severity] < SEVERITY_RANK[risk.severity]) risk.severity = finding.severity;
      risk.count++;
    }
  }
  return byNode;
}
