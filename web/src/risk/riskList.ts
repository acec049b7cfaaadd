import type { Document } from '@vantrel/document';
import type { LabStatsMap } from './labStats';
import { liveRisks } from './liveRisks';
import type { RiskFinding } from './riskTypes';

/**
 * The findings the top bar and the inspectors list: while the lab panel is open, the live ones
 * followed by the static ones (each in its own order, not sorted again); else the static ones.
 */
export function riskList(
  doc: Document, lab: { readonly open: boolean; readonly stats: LabStatsMap }, statics: readonly RiskFinding[],
): readonly RiskFinding[] {
  return lab.open ? [...liveRisks(doc, lab.stats), ...statics] : statics;
}
