import { memo, useRef, type PointerEvent as ReactPointerEvent } from 'react';
import type { Edge } from '@vantrel/document';
import { EDGE_PATTERN_BY_KEY } from '../../catalog';
import { useDoc } from '../../store/useDoc';
import { commitInlineEdit, useUi } from '../../store/useUi';
import { requestContextMenu } from '../contextMenuGate';
import { canvasPoint, isSelected } from '../canvasPoint';
import { edgeBends, edgeShape, type Placed } from '../../geometry';
import { firstMove, releaseCapture } from './dragMove';
import { edgeChipsMaxBottom, edgeLabelBox } from './itemLayout';
import { PatternChips } from './PatternChips';
import type { DiffStatus } from './NodeView';

/** An edge with the two items it joins, as the canvas places them. */
export interface PlacedEdge {
  id: string;
  edge: Edge;
  from: Placed;
  to: Placed;
  /** Sides recomputed for an end drawn as a collapsed box's card. */
  fromSide?: string;
  toSide?: string;
}

interface Props extends PlacedEdge {
  diff?: DiffStatus;
}

type BendDrag = { idx: number; moved: boolean };

function EdgeViewImpl({ id, edge, from, to, fromSide = edge.fromSide, toSide = edge.toSide, diff }: Props) {
  const selected = useDoc((s) => isSelected(s, 'edge', id));
  const reattaching = useUi((s) => s.reconnect?.edgeId === id);
  const bendDrag = useRef<BendDrag | null>(null);
  // The bend whose handle took the last press. The handle hands the capture to the edge group, so
  // the double-click that follows reaches the group, not the handle.
  const pressedBend = useRef<number | null>(null);
  const labelDrag = useRef<{ moved: boolean } | null>(null);

  const shape = edgeShape(edge, from, to, fromSide, toSide);
  const bends = edgeBends(edge);
  const dash = edge.style === 'dashed' ? '7 5' : undefined;
  const marker = selected ? 'url(#arrowSel)' : edge.color ? `url(#arrow-${edge.color})` : 'url(#arrow)';
  const lineStyle = edge.color && !selected ? { stroke: `var(--obj-${edge.color})` } : undefined;
  const label = edge.label ? edgeLabelBox(edge.label) : null;
  const off = edge.labelOffset ?? { x: 0, y: 0 };

  const onPointerDown = (e: ReactPointerEvent<SVGGElement>) => {
    if (e.button !== 0) return;
    e.stopPropagation();
    commitInlineEdit();
    const store = useDoc.getState();
    if (e.shiftKey) {
      store.toggleMulti('edge', id);
      return;
    }
    if (!isSelected(store, 'edge', id)) {
      store.select({ kind: 'edge', id });
      return;
    }
    if (!store.doc.edges[id]) return;
    e.currentTarget.setPointerCapture(e.pointerId);
    const grab = store.grabOrInsertBend(id, { from, fromSide, to, toSide }, canvasPoint(e));
    // An inserted bend has recorded its undo point already.
    if (grab) bendDrag.current = { idx: grab.index, moved: grab.inserted };
  };

  const onPointerMove = (e: ReactPointerEvent<SVGGElement>) => {
    const d = bendDrag.current;
    if (!d || !e.currentTarget.hasPointerCapture(e.pointerId)) return;
    if (useDoc.getState().moveBend(id, d.idx, canvasPoint(e), !d.moved)) d.moved = true;
  };

  const onPointerUp = (e: ReactPointerEvent<SVGGElement>) => {
    bendDrag.current = null;
    releaseCapture(e);
  };

  const onBendDown = (idx: number) => (e: ReactPointerEvent<SVGRectElement>) => {
    if (e.button !== 0) return;
    e.stopPropagation();
    (e.currentTarget.closest('g.edge') as SVGGElement | null)?.setPointerCapture(e.pointerId);
    bendDrag.current = { idx, moved: false };
    pressedBend.current = idx;
  };

  const onDoubleClick = (e: React.MouseEvent) => {
    e.stopPropagation();
    const bend = pressedBend.current;
    pressedBend.current = null;
    if (bend !== null) useDoc.getState().removeBend(id, bend);
    else useUi.getState().setEditing({ kind: 'edgeLabel', id });
  };

  const onLabelDown = (e: ReactPointerEvent<SVGGElement>) => {
    if (e.button !== 0) return;
    e.stopPropagation();
    e.currentTarget.setPointerCapture(e.pointerId);
    labelDrag.current = { moved: false };
  };

  const onLabelMove = (e: ReactPointerEvent<SVGGElement>) => {
    const d = labelDrag.current;
    if (!d || !e.currentTarget.hasPointerCapture(e.pointerId)) return;
    e.stopPropagation();
    const store = useDoc.getState();
    if (!store.doc.edges[id]) return;
    firstMove(d);
    const p = canvasPoint(e);
    store.patchEdge(id, { labelOffset: { x: Math.round(p.x - shape.mid.x), y: Math.round(p.y - shape.mid.y) } });
  };

  const onLabelUp = (e: ReactPointerEvent<SVGGElement>) => {
    const d = labelDrag.current;
    // A release of a press the label did not take is the canvas's: it ends a pan or asks for a menu.
    if (!d) return;
    labelDrag.current = null;
    e.stopPropagation();
    releaseCapture(e);
    if (!d.moved) useDoc.getState().select({ kind: 'edge', id });
  };

  const cls = 'edge' + (diff ? ` edge-diff-${diff}` : '') + (selected ? ' edge-draggable' : '');
  const showHandles = selected && !reattaching;

  return (
    <g
      className={cls}
      opacity={reattaching ? 0.3 : 1}
      onPointerDownCapture={() => (pressedBend.current = null)}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerUp}
      onPointerCancel={onPointerUp}
      onDoubleClick={onDoubleClick}
      onContextMenu={(e) => requestContextMenu(e, { kind: 'edge', id })}
    >
      <path className="edge-hit" d={shape.d} fill="none" stroke="transparent" strokeWidth={16} />
      <path
        className={'edge-line' + (selected ? ' edge-selected' : '')}
        d={shape.d}
        style={lineStyle}
        strokeDasharray={dash}
        markerEnd={edge.dir === 'none' ? undefined : marker}
        markerStart={edge.dir === 'both' ? marker : undefined}
      />
      {edge.animated && (
        <path
          className={`edge-flow edge-flow-${edge.flowSpeed ?? 'mid'}`}
          d={shape.d}
          style={edge.color ? { stroke: `var(--obj-${edge.color})` } : undefined}
        />
      )}
      {showHandles &&
        bends.map((b, i) => (
          <rect
            key={`b${i}`}
            className="edge-waypoint"
            x={b.x - 5}
            y={b.y - 5}
            width={10}
            height={10}
            rx={2.5}
            onPointerDown={onBendDown(i)}
          >
            <title>drag to route · double-click to remove</title>
          </rect>
        ))}
      {label && (
        <g
          className="edge-label-group edge-label-draggable"
          transform={`translate(${shape.mid.x + off.x},${shape.mid.y + off.y})`}
          onPointerDown={onLabelDown}
          onPointerMove={onLabelMove}
          onPointerUp={onLabelUp}
          onPointerCancel={onLabelUp}
        >
          <title>drag to reposition the label</title>
          <rect
            className={'edge-label-bg' + (selected ? ' edge-label-bg-sel' : '')}
            x={-label.w / 2}
            y={-label.h / 2}
            width={label.w}
            height={label.h}
            rx={Math.min(10, label.h / 2)}
          />
          <text className="edge-label" textAnchor="middle" y={-label.h / 2 + 13.5} fontWeight={edge.labelWeight === 'bold' ? 700 : undefined}>
            {label.lines.map((l, i) => (
              <tspan key={i} x={0} dy={i === 0 ? 0 : 13}>
                {l}
              </tspan>
            ))}
          </text>
        </g>
      )}
      {edge.patterns && (
        <PatternChips
          keys={edge.patterns}
          defs={EDGE_PATTERN_BY_KEY}
          cx={shape.mid.x}
          cy={shape.mid.y - (edge.label && !edge.labelOffset ? 24 : 14)}
          maxBottom={label && !edge.labelOffset ? edgeChipsMaxBottom(shape.mid.y, label.h) : undefined}
        />
      )}
    </g>
  );
}

export const EdgeView = memo(EdgeViewImpl);
