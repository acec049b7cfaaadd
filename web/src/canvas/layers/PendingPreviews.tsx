import type { Document } from '@vantrel/document';
import type { PendingConnection, ReconnectDrag } from '../../store/uiTypes';
import { anchorPoint } from '../../geometry';

/** Dashed lines from a new connection's start, or a re-attached edge's fixed end, to the pointer. */
export function PendingPreviews({ doc, pending, reconnect }: { doc: Document; pending: PendingConnection | null; reconnect: ReconnectDrag | null }) {
  const lines = [];
  if (pending) {
    const n = doc.nodes[pending.from];
    if (n) {
      const a = anchorPoint(n, pending.side, pending.pos ?? 0.5);
      lines.push(<line key="p" className="pending-edge" x1={a.x} y1={a.y} x2={pending.mouse.x} y2={pending.mouse.y} strokeDasharray="7 5" />);
    }
  }
  if (reconnect) {
    const e = doc.edges[reconnect.edgeId];
    const fixed = e && (reconnect.end === 'from' ? doc.nodes[e.to] : doc.nodes[e.from]);
    if (e && fixed) {
      const a =
        reconnect.end === 'from' ? anchorPoint(fixed, e.toSide, e.toPos ?? 0.5) : anchorPoint(fixed, e.fromSide, e.fromPos ?? 0.5);
      lines.push(<line key="r" className="pending-edge" x1={a.x} y1={a.y} x2={reconnect.mouse.x} y2={reconnect.mouse.y} strokeDasharray="7 5" />);
    }
  }
  return <>{lines}</>;
}
