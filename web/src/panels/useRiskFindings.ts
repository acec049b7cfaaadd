import { useMemo } from 'react';
import { riskList, useStaticRisks, type RiskFinding } from '../risk';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';

/**
 * The open document's findings: live ones first while the lab panel is open, then the static ones
 * (which follow an edit of the graph a task after the frame that draws it).
 */
export function useRiskFindings(): readonly RiskFinding[] {
  const doc = useDoc((s) => s.doc);
  const open = useUi((s) => s.lab.open);
  const stats = useUi((s) => s.lab.stats);
  const statics = useStaticRisks(doc);
  return useMemo(() => riskList(doc, { open, stats }, statics), [doc, open, stats, statics]);
}
