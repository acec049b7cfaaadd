import { memo, useRef, type PointerEvent as ReactPointerEvent } from 'react';
import type { Box } from '@vantrel/document';
import { boxMembers, useDoc } from '../../store/useDoc';
import { useUi } from '../../store/useUi';
import { requestContextMenu } from '../contextMenuGate';
import { canvasPoint, isSelected } from '../canvasPoint';
import { snapToGrid } from '../../geometry';
import { beginItemPress, beginResize, firstMove, moveStep, multiStep, releaseCapture, type MoveDrag, type MultiDrag, type ResizeDrag } from './dragMove';

interface Props {
  id: string;
  box: Box;
}

type Drag = (MoveDrag & { members: string[] }) | MultiDrag | ResizeDrag;

function BoxViewImpl({ id, box }: Props) {
  const selected = useDoc((s) => isSelected(s, 'box', id));
  const drag = useRef<Drag | null>(null);
  const colour = `var(--obj-${box.color ?? 'gray'})`;
  const dash = box.style === 'dashed' ? '7 5' : undefined;

  const onPointerDown = (e: ReactPointerEvent<SVGGElement>) => {
    if (e.button !== 0) return;
    e.stopPropagation();
    const d = beginItemPress(e, 'box', id, () => useDoc.getState().doc.boxes?.[id]);
    if (d?.mode !== 'move') {
      drag.current = d;
      return;
    }
    const b = useDoc.getState().doc.boxes?.[id]!;
    // A plain drag moves the frame alone; Alt carries what sits inside it; a card carries its members.
    const members = b.collapsed ? (b.members ?? []) : e.altKey ? boxMembers(b, useDoc.getState().doc.nodes) : [];
    drag.current = { ...d, members };
  };

  const onPointerMove = (e: ReactPointerEvent<SVGGElement>) => {
    const d = drag.current;
    if (!d || !e.currentTarget.hasPointerCapture(e.pointerId)) return;
    const store = useDoc.getState();
    const b = store.doc.boxes?.[id];
    if (!b) return;
    const p = canvasPoint(e);
    if (d.mode === 'multi') multiStep(d, p);
    else if (d.mode === 'move') {
      const at = moveStep(d, p, b);
      if (!at) return;
      const dx = at.x - b.x;
      const dy = at.y - b.y;
      store.moveBox(id, at.x, at.y);
      for (const m of d.members) {
        const n = useDoc.getState().doc.nodes[m];
        if (n) store.moveNode(m, n.x + dx, n.y + dy);
      }
    } else {
      firstMove(d);
      store.resizeBox(id, snapToGrid(p.x - b.x), snapToGrid(p.y - b.y));
    }
  };

  const onPointerUp = (e: ReactPointerEvent<SVGGElement>) => {
    drag.current = null;
    releaseCapture(e);
  };

  const onResizeDown = (e: ReactPointerEvent<SVGCircleElement>) => {
    const d = beginResize(e, 'box', id);
    if (d) drag.current = d;
  };

  const handlers = {
    onPointerDown,
    onPointerMove,
    onPointerUp,
    onPointerCancel: onPointerUp,
    onContextMenu: (e: React.MouseEvent) => requestContextMenu(e, { kind: 'box', id }),
  };

  if (box.collapsed) {
    const count = box.members?.length ?? 0;
    const title = (box.label ?? 'GROUP').split('\n')[0].toUpperCase();
    return (
      <g
        className={'box box-card' + (selected ? ' box-selected' : '')}
        transform={`translate(${box.x},${box.y})`}
        {...handlers}
        onDoubleClick={(e) => {
          e.stopPropagation();
          useDoc.getState().expandBox(id);
        }}
      >
        <rect className="box-card-shadow" x={6} y={-6} width={150} height={100} rx={13} style={{ stroke: colour }} />
        <rect
          className="box-card-rect"
          width={150}
          height={100}
          rx={13}
          fill="url(#nodeGrad)"
          style={{ stroke: selected ? 'var(--accent)' : colour }}
          strokeDasharray={dash}
        />
        <text className="box-card-label" x={75} y={38} textAnchor="middle" style={{ fill: colour }}>
          {title}
        </text>
        <text className="box-card-count" x={75} y={60} textAnchor="middle">
          {count} component{count === 1 ? '' : 's'}
        </text>
        <text className="box-card-hint" x={75} y={88} textAnchor="middle">
          2×click to expand
        </text>
      </g>
    );
  }

  const lines = box.label ? box.label.split('\n').slice(0, 3) : [];
  return (
    <g
      className={'box' + (selected ? ' box-selected' : '')}
      transform={`translate(${box.x},${box.y})`}
      {...handlers}
      onDoubleClick={(e) => {
        e.stopPropagation();
        useUi.getState().setEditing({ kind: 'boxLabel', id });
      }}
    >
      <rect
        className="box-rect"
        width={box.w}
        height={box.h}
        rx={10}
        style={{ fill: colour, fillOpacity: box.opacity ?? 0.08, stroke: selected ? 'var(--accent)' : colour }}
        strokeDasharray={dash}
      />
      {lines.length > 0 && (
        <text
          className="box-label"
          x={14}
          y={22}
          style={{ fill: colour, ...(box.labelWeight === 'bold' ? { fontWeight: 700 } : {}) }}
        >
          {lines.map((l, i) => (
            <tspan key={i} x={14} dy={i === 0 ? 0 : 15}>
              {l.toUpperCase()}
            </tspan>
          ))}
        </text>
      )}
      {selected && <circle className="box-handle" cx={box.w} cy={box.h} r={6} onPointerDown={onResizeDown} />}
    </g>
  );
}

export const BoxView = memo(BoxViewImpl);
