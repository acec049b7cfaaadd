import { memo, useRef, type PointerEvent as ReactPointerEvent } from 'react';
import type { Text } from '@vantrel/document';
import { useDoc } from '../../store/useDoc';
import { useUi } from '../../store/useUi';
import { requestContextMenu } from '../contextMenuGate';
import { canvasPoint, isSelected } from '../canvasPoint';
import { beginItemPress, moveStep, multiStep, releaseCapture, type MoveDrag, type MultiDrag } from './dragMove';

interface Props {
  id: string;
  text: Text;
}

function FreeTextViewImpl({ id, text }: Props) {
  const selected = useDoc((s) => isSelected(s, 'text', id));
  const drag = useRef<MoveDrag | MultiDrag | null>(null);
  const size = text.size ?? 13;
  const lines = text.text.split('\n');
  const longest = Math.max(0, ...lines.map((l) => l.length));

  const onPointerDown = (e: ReactPointerEvent<SVGGElement>) => {
    if (e.button !== 0) return;
    e.stopPropagation();
    drag.current = beginItemPress(e, 'text', id, () => useDoc.getState().doc.texts?.[id]);
  };

  const onPointerMove = (e: ReactPointerEvent<SVGGElement>) => {
    const d = drag.current;
    if (!d || !e.currentTarget.hasPointerCapture(e.pointerId)) return;
    const t = useDoc.getState().doc.texts?.[id];
    if (!t) return;
    const p = canvasPoint(e);
    if (d.mode === 'multi') multiStep(d, p);
    else {
      const at = moveStep(d, p, t);
      if (at) useDoc.getState().moveText(id, at.x, at.y);
    }
  };

  const onPointerUp = (e: ReactPointerEvent<SVGGElement>) => {
    drag.current = null;
    releaseCapture(e);
  };

  return (
    <g
      className={'free-text' + (selected ? ' free-text-selected' : '')}
      transform={`translate(${text.x},${text.y})`}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerUp}
      onPointerCancel={onPointerUp}
      onDoubleClick={(e) => {
        e.stopPropagation();
        useUi.getState().setEditing({ kind: 'text', id });
      }}
      onContextMenu={(e) => requestContextMenu(e, { kind: 'text', id })}
    >
      {selected && (
        <rect
          className="free-text-box"
          x={-6}
          y={-size - 2}
          width={longest * size * 0.62 + 12}
          height={lines.length * (size + 4) + 8}
          rx={5}
          strokeDasharray="4 3"
        />
      )}
      <text
        className="free-text-body"
        style={{
          fontSize: size,
          ...(text.font === 'mono' ? { fontFamily: 'var(--mono)' } : {}),
          ...(text.color ? { fill: `var(--obj-${text.color})` } : {}),
          ...(text.weight === 'bold' ? { fontWeight: 600 } : {}),
        }}
      >
        {lines.map((l, i) => (
          <tspan key={i} x={0} dy={i === 0 ? 0 : size + 4}>
            {l}
          </tspan>
        ))}
      </text>
    </g>
  );
}

export const FreeTextView = memo(FreeTextViewImpl);
