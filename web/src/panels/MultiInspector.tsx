import { useMemo } from 'react';
import { presentMulti, useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { multiCounts } from './sheetTexts';

/** Drops ids the document no longer holds from the multi-selection before acting on it. */
function actOnPresent(action: () => void) {
  const s = useDoc.getState();
  const present = presentMulti(s.doc, s.multi);
  if (present !== s.multi) s.setMulti(present);
  if (present) action();
}

/** The summary of a multiple selection, filtered against the document. */
export function MultiInspector() {
  const doc = useDoc((s) => s.doc);
  const stored = useDoc((s) => s.multi);
  const multi = useMemo(() => presentMulti(doc, stored), [doc, stored]);
  if (!multi) return null;
  const total = multi.nodes.length + multi.edges.length + multi.texts.length + multi.boxes.length;
  const copy = () =>
    actOnPresent(() => {
      const payload = useDoc.getState().buildClipboard();
      if (payload) useUi.getState().setClipboard(payload);
    });
  return (
    <div className="multi-inspector">
      <div className="insp-title">{total} items selected</div>
      <div className="insp-sub insp-sub-flat">{multiCounts(multi)}</div>
      <div className="btn-row">
        <button type="button" className="btn" onClick={copy}>
          Copy (⌘C)
        </button>
        <button type="button" className="btn btn-danger" onClick={() => actOnPresent(() => useDoc.getState().removeSelection())}>
          Delete
        </button>
      </div>
      <p className="hint-text">
        drag any selected item to move the whole group. shift-click adds or removes items. paste works on any canvas — internal wiring travels with the group.
      </p>
    </div>
  );
}
