import { useMemo, useSyncExternalStore } from 'react';
import { iconsVersion, subscribeIcons } from '../catalog';
import { riskList, type RiskFinding } from '../risk';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';

/**
 * The open document's findings: live ones first while the lab panel is open, then the static ones.
 * A node's kind comes from the catalogue, so a pack registering or going recomputes them too.
 */
export function useRiskFindings(): readonly RiskFinding[] {
  const doc = useDoc((s) => s.doc);
  const open = useUi((s) => s.lab.open);
  const stats = useUi((s) => s.lab.stats);
  const catalogue = useSyncExternalStore(subscribeIcons, iconsVersion);
  return useMemo(() => riskList(doc, { open, stats }), [doc, open, stats, catalogue]);
}
