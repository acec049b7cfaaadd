import { recordOf, useDoc } from '../../store/useDoc';
import { selectAnchor } from './adviceToDocument';
import { useAdvisor } from './useAdvisor';

/** The components a piece of advice names; a deleted one shows its id. */
export function AnchorChips({ ids }: { ids: string[] }) {
  const nodes = useDoc((s) => s.doc.nodes);
  if (ids.length === 0) return null;
  const glow = (on: boolean) => useAdvisor.getState().setGlow(on ? ids : []);
  return (
    <div className="adv-anchors" onPointerEnter={() => glow(true)} onPointerLeave={() => glow(false)}>
      {ids.map((id) => (
        <button key={id} type="button" className="adv-anchor" title="click to select on canvas" onClick={() => selectAnchor(id)}>
          {recordOf(nodes, id)?.label ?? id}
        </button>
      ))}
    </div>
  );
}
