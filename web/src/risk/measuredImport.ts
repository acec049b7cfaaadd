import { tell } from '../shared/prompt';
import { recordOf, useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';

export const MEASURED_SOURCE = 'labrun:vostrik';

/** Rounds to one decimal place, halves up (12.35 → 12.4, which plain binary rounding misses). */
export function roundTenth(v: number): number {
  return Math.round(Number((v * 10).toPrecision(12))) / 10;
}

/**
 * Stores each measured component's own-work p95 as its "serviceTimeMs" contract value with the
 * provenance "measured", all in one undo step. Generators, queues, nodes without a positive finite
 * measurement and nodes the document no longer has are skipped; when none is left the user is told.
 */
export function importMeasured(): void {
  const doc = useDoc.getState();
  doc.snapshot();
  let stored = 0;
  for (const s of useUi.getState().lab.stats.values()) {
    if (s.role === 'generator' || s.role === 'queue') continue;
    if (!Number.isFinite(s.ownP95Ms) || s.ownP95Ms <= 0) continue;
    if (!recordOf(useDoc.getState().doc.nodes, s.node)) continue;
    useDoc.getState().setContractMeasured(s.node, 'serviceTimeMs', roundTenth(s.ownP95Ms), MEASURED_SOURCE);
    stored++;
  }
  if (stored === 0) void tell('Import measured data', 'No measurements yet — let the run collect some traffic first.');
}
