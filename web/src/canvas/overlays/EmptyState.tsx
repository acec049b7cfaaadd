import { modKeyHint } from '../../shared/keyHint';

/** Shown over a document without nodes, notes or boxes; pointer events pass through to the canvas. */
export function EmptyState() {
  return (
    <div className="empty-state">
      <div className="empty-mark">{modKeyHint('K')}</div>
      <div className="empty-title">blank blueprint</div>
      <div className="empty-sub">drag a component from the palette — or search it: postgres, kafka, stripe, claude…</div>
    </div>
  );
}
