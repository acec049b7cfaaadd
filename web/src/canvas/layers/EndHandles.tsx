import { memo, type PointerEvent as ReactPointerEvent } from 'react';
import { useUi } from '../../store/useUi';
import { anchorPoint, type Point } from '../../geometry';
import type { PlacedEdge } from '../views/EdgeView';

/**
 * A selected edge's two end handles. They are drawn above the nodes: each sits on a node's side, where
 * that node's ports and ring, shown while it is hovered, would otherwise take the press meant for it.
 */
export const EndHandles = memo(function EndHandles({ id, edge, from, to, fromSide = edge.fromSide, toSide = edge.toSide }: PlacedEdge) {
  const reattaching = useUi((s) => s.reconnect?.edgeId === id);
  if (reattaching) return null;
  const fromA = anchorPoint(from, fromSide, edge.fromPos ?? 0.5);
  const toA = anchorPoint(to, toSide, edge.toPos ?? 0.5);
  const onEndDown = (end: 'from' | 'to', at: Point) => (e: ReactPointerEvent<SVGCircleElement>) => {
    if (e.button !== 0) return;
    e.stopPropagation();
    e.preventDefault();
    useUi.getState().setReconnect({ edgeId: id, end, mouse: at });
  };
  return (
    <g className="edge-ends">
      <circle className="edge-endpoint" cx={fromA.x} cy={fromA.y} r={6} onPointerDown={onEndDown('from', fromA)} />
      <circle className="edge-endpoint" cx={toA.x} cy={toA.y} r={6} onPointerDown={onEndDown('to', toA)} />
    </g>
  );
});
