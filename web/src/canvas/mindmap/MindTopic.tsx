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

// Presses on the buttons never start a drag of the topic.
const stop = (e: ReactPointerEvent) => e.stopPropagation();

/** The tick of a check badge centred at (x, y). */
const tickAt = (x: number, y: number) => `M${x - 3} ${y}l2 2.4L${x + 3.5} ${y - 2}`;
/** The plus of the add-child button centred at (x, y). */
const plusAt = (x: number, y: number) => `M${x - 4} ${y}h8M${x} ${y - 4}v8`;

/**
 * One topic: capsule, card or underlined leaf by depth, with its badges and buttons. Its parts are placed
 * around its centre in canvas units rather than under a translated group: a transform per topic costs the
 * compositor a property node each, and a thousand of them were most of a frame.
 */
export const MindTopic = memo(function MindTopic(p: MindTopicProps) {
  const { entry: e, outerSide: side } = p;
  const { n, w, depth, color, x, y } = e;
  const id = e.id;
  const chosen = n.state === 'chosen';
  const rejected = n.state === 'rejected';
  const stroke = `var(--obj-${color})`;
  const drop = p.dropTarget ? ' mind-drop' : '';
  const left = x - w / 2;
  let cls = 'mind-node';
  if (p.selected) cls += ' mind-sel';
  if (rejected) cls += ' mind-rejected';

  let body;
  if (depth === 0) body = <rect className={`mind-root-rect${drop}`} x={left} y={y - 21} width={w} height={42} rx={21} />;
  else if (depth === 1)
    body = <rect className={`mind-card${chosen ? ' mind-chosen' : ''}${drop}`} x={left} y={y - 18} width={w} height={36} rx={9} stroke={stroke} />;
  else
    body = (
      <>
        <rect className={`mind-leaf-hit${p.selected ? ' mind-leaf-sel' : ''}${drop}`} x={left - 4} y={y - 18} width={w + 8} height={36} rx={8} />
        <line className="mind-underline" x1={left} y1={y + 8} x2={x + w / 2} y2={y + 8} stroke={stroke} />
        {chosen && <rect className="mind-card mind-chosen" x={left - 4} y={y - 18} width={w + 8} height={36} rx={8} stroke={stroke} style={{ fill: "none" }} />}
      </>
    );

  const textCls = depth === 0 ? 'mind-text mind-text-root' : depth >= 2 ? 'mind-text mind-text-leaf' : 'mind-text';
  const badge = depth >= 2 ? { x: x + w / 2 + 12, y: y - 9 } : { x: x + w / 2 - 1, y: y - 17 };
  const plusX = x + side * (w / 2 + (e.childCount > 0 ? 32 : 14));
  const toggleX = x + side * (w / 2 + 12);

  return (
    <g
      className={cls}
      opacity={p.dragging ? 0.85 : undefined}
      onPointerDown={(ev) => p.onPointerDown(ev, id)}
      onDoubleClick={() => p.onDoubleClick(id)}
      onContextMenu={(ev) => p.onContextMenu(ev, id)}
      onPointerEnter={() => p.onHover(id)}
      onPointerLeave={() => p.onHover(null)}
    >
      {body}
      <text className={textCls} textAnchor="middle" x={x} y={y + (depth >= 2 ? 1 : 4.5)} textDecoration={rejected ? 'line-through' : undefined}>
        {n.text === '' ? '…' : n.text}
      </text>
      {chosen && depth > 0 && (
        <>
          <circle className="mind-check-bg" cx={badge.x} cy={badge.y} r={7.5} />
          <path className="mind-check" d={tickAt(badge.x, badge.y)} strokeWidth={1.8} strokeLinecap="round" strokeLinejoin="round" fill="none" />
        </>
      )}
      {p.showPlus && (
        <g className="mind-plus" onPointerDown={stop} onClick={() => p.onAddChild(id)}>
          <title>add child (Tab)</title>
          <circle className="mind-plus-bg" cx={plusX} cy={y} r={9} />
          <path className="mind-plus-glyph" d={plusAt(plusX, y)} />
        </g>
      )}
      {e.childCount > 0 && (
        <g className="mind-collapse" onPointerDown={stop} onClick={() => p.onToggle(id)}>
          <circle className="mind-collapse-bg" cx={toggleX} cy={y} r={8} stroke={stroke} />
          <text className="mind-collapse-text" textAnchor="middle" x={toggleX} y={y + 3.3}>
            {n.collapsed ? e.hiddenKids : '−'}
          </text>
        </g>
      )}
    </g>
  );
});
