import { memo, type MouseEvent as ReactMouseEvent, type PointerEvent as ReactPointerEvent } from 'react';
import type { MindLayoutEntry } from './mindLayout';

export interface MindTopicProps {
  entry: MindLayoutEntry;
  /** The side away from the parent, where the add-child button and the collapse toggle sit. */
  outerSide: 1 | -1;
  selected: boolean;
  dragging: boolean;
  dropTarget: boolean;
  showPlus: boolean;
  onPointerDown(e: ReactPointerEvent<SVGGElement>, id: string): void;
  onDoubleClick(id: string): void;
  onContextMenu(e: ReactMouseEvent, id: string): void;
  onHover(id: string | null): void;
  onAddChild(id: string): void;
  onToggle(id: string): void;
}

const TICK = 'M-3 0l2 2.4L3.5-2';
const PLUS = 'M-4 0h8M0 -4v8';
// Presses on the buttons never start a drag of the topic.
const stop = (e: ReactPointerEvent) => e.stopPropagation();

/** One topic: capsule, card or underlined leaf by depth, with its badges and buttons. */
export const MindTopic = memo(function MindTopic(p: MindTopicProps) {
  const { entry: e, outerSide: side } = p;
  const { n, w, depth, color } = e;
  const id = e.id;
  const chosen = n.state === 'chosen';
  const rejected = n.state === 'rejected';
  const stroke = `var(--obj-${color})`;
  const drop = p.dropTarget ? ' mind-drop' : '';
  let cls = 'mind-node';
  if (p.selected) cls += ' mind-sel';
  if (rejected) cls += ' mind-rejected';

  let body;
  if (depth === 0) body = <rect className={`mind-root-rect${drop}`} x={-w / 2} y={-21} width={w} height={42} rx={21} />;
  else if (depth === 1)
    body = <rect className={`mind-card${chosen ? ' mind-chosen' : ''}${drop}`} x={-w / 2} y={-18} width={w} height={36} rx={9} stroke={stroke} />;
  else
    body = (
      <>
        <rect className={`mind-leaf-hit${p.selected ? ' mind-leaf-sel' : ''}${drop}`} x={-w / 2 - 4} y={-18} width={w + 8} height={36} rx={8} />
        <line className="mind-underline" x1={-w / 2} y1={8} x2={w / 2} y2={8} stroke={stroke} />
        {chosen && <rect className="mind-card mind-chosen" x={-w / 2 - 4} y={-18} width={w + 8} height={36} rx={8} stroke={stroke} style={{ fill: "none" }} />}
      </>
    );

  const textCls = depth === 0 ? 'mind-text mind-text-root' : depth >= 2 ? 'mind-text mind-text-leaf' : 'mind-text';
  const badge = depth >= 2 ? { x: w / 2 + 12, y: -9 } : { x: w / 2 - 1, y: -17 };
  const plusAt = side * (w / 2 + (e.childCount > 0 ? 32 : 14));

  return (
    <g
      className={cls}
      transform={`translate(${e.x},${e.y})`}
      opacity={p.dragging ? 0.85 : undefined}
      onPointerDown={(ev) => p.onPointerDown(ev, id)}
      onDoubleClick={() => p.onDoubleClick(id)}
      onContextMenu={(ev) => p.onContextMenu(ev, id)}
      onPointerEnter={() => p.onHover(id)}
      onPointerLeave={() => p.onHover(null)}
    >
      {body}
      <text className={textCls} textAnchor="middle" y={depth >= 2 ? 1 : 4.5} textDecoration={rejected ? 'line-through' : undefined}>
        {n.text === '' ? '…' : n.text}
      </text>
      {chosen && depth > 0 && (
        <g transform={`translate(${badge.x},${badge.y})`}>
          <circle className="mind-check-bg" r={7.5} />
          <path className="mind-check" d={TICK} strokeWidth={1.8} strokeLinecap="round" strokeLinejoin="round" fill="none" />
        </g>
      )}
      {p.showPlus && (
        <g className="mind-plus" transform={`translate(${plusAt},0)`} onPointerDown={stop} onClick={() => p.onAddChild(id)}>
          <title>add child (Tab)</title>
          <circle className="mind-plus-bg" r={9} />
          <path className="mind-plus-glyph" d={PLUS} />
        </g>
      )}
      {e.childCount > 0 && (
        <g className="mind-collapse" transform={`translate(${side * (w / 2 + 12)},0)`} onPointerDown={stop} onClick={() => p.onToggle(id)}>
          <circle className="mind-collapse-bg" r={8} stroke={stroke} />
          <text className="mind-collapse-text" textAnchor="middle" y={3.3}>
            {n.collapsed ? e.hiddenKids : '−'}
          </text>
        </g>
      )}
    </g>
  );
});
