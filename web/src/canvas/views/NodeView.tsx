import { Fragment, memo, useRef, type PointerEvent as ReactPointerEvent } from 'react';
import type { Node } from '@vantrel/document';
import { openCardCount, useAdvisor } from '../../ai/advisor';
import { ICON_BY_KEY, NODE_PATTERN_BY_KEY } from '../../catalog';
import { assumedCount, useDoc } from '../../store/useDoc';
import { useUi } from '../../store/useUi';
import { requestContextMenu } from '../contextMenuGate';
import { canvasPoint, isSelected } from '../canvasPoint';
import { anchorFraction, anchorPoint, nearestSide, nodeHeight, nodeWidth, snapToGrid, type SideName } from '../../geometry';
import { beginItemPress, beginResize, firstMove, moveStep, multiStep, releaseCapture, type MoveDrag, type MultiDrag, type ResizeDrag } from './dragMove';
import { nodeChipsMinTop, nodeLayout } from './itemLayout';
import { liveState, type RiskMark } from './liveState';
import { labBadges, nodeBadges, nodeClassName, type Badge, type DiffStatus, type NodeMarks } from './nodeDecor';
import { PatternChips } from './PatternChips';
import { shadowPicture, useShadowSpec } from './nodeShadow';

export type { DiffStatus };

export const PORT_SIDES: SideName[] = ['top', 'right', 'bottom', 'left'];

const colorVar = (c: string) => `var(--obj-${c})`;

type Drag = MoveDrag | MultiDrag | ResizeDrag;

function badgeElements(b: Badge, i: number) {
  return (
    <Fragment key={`${b.className}-${i}`}>
      <rect className={b.className} x={b.x} y={b.y} width={b.width} height={b.height} rx={b.rx} style={b.fill ? { fill: b.fill } : undefined} />
      {b.text && (
        <text className={b.text.className} x={b.text.x} y={b.text.y} textAnchor="middle">
          {b.text.label}
        </text>
      )}
    </Fragment>
  );
}

interface Props {
  id: string;
  node: Node;
  diff?: DiffStatus;
  risk?: RiskMark;
  decisions: number;
  /** The catalogue's change counter: a new value redraws the icon. */
  iconRev?: number;
}

function NodeViewImpl({ id, node, diff, risk, decisions }: Props) {
  const selected = useDoc((s) => isSelected(s, 'node', id));
  const showPorts = useUi((s) => s.hoverNode === id || s.pending !== null || s.reconnect !== null);
  const stats = useUi((s) => (s.lab.open ? s.lab.stats.get(id) : undefined));
  const advice = useAdvisor((s) => (s.open ? openCardCount(id, s.cards) : 0));
  const glowing = useAdvisor((s) => s.glow.includes(id));
  const drag = useRef<Drag | null>(null);
  const shadowSpec = useShadowSpec();

  const W = nodeWidth(node);
  const H = nodeHeight(node);
  const entry = ICON_BY_KEY[node.type];
  // A type without an entry borrows the server's artwork, not its name.
  const icon = entry ?? ICON_BY_KEY.server;
  const layout = nodeLayout(node.label, W, H);
  const s = layout.iconScale;
  const sub = node.runtime ?? entry?.label ?? node.type;
  const assumed = assumedCount(node);
  const replicas = node.contract?.replicas?.value ?? 0;
  const ownColour = node.color && !selected ? colorVar(node.color) : undefined;
  // A selected node glows instead.
  const shadow = shadowSpec && !selected ? shadowPicture(W, H, shadowSpec) : null;

  const live = stats ? liveState(stats) : undefined;
  const marks: NodeMarks = { selected, diff, live, risk, glowing, advice, assumed, decisions };
  const cls = nodeClassName(marks);

  const onPointerDown = (e: ReactPointerEvent<SVGGElement>) => {
    if (e.button !== 0) return;
    e.stopPropagation();
    const flow = useUi.getState().flowRec;
    if (flow) {
      useDoc.getState().addFlowStep(flow, id);
      return;
    }
    drag.current = beginItemPress(e, 'node', id, () => useDoc.getState().doc.nodes[id]);
  };

  const onPointerMove = (e: ReactPointerEvent<SVGGElement>) => {
    // The hover is kept on moves too: a node whose ring appears under a pointer already pressed (an
    // end handle on its side starting a re-attachment) gets no enter event until the pointer leaves it.
    // A drag of this node captures the pointer, whose moves then come here wherever it is.
    if (useUi.getState().hoverNode !== id && !e.currentTarget.hasPointerCapture(e.pointerId)) useUi.getState().setHoverNode(id);
    const d = drag.current;
    if (!d) return;
    const store = useDoc.getState();
    const n = store.doc.nodes[id];
    if (!n) return;
    const p = canvasPoint(e);
    if (d.mode === 'multi') multiStep(d, p);
    else if (d.mode === 'move') {
      const at = moveStep(d, p, n);
      if (at) store.moveNode(id, at.x, at.y);
    } else {
      firstMove(d);
      store.resizeNode(id, { w: snapToGrid(p.x - n.x), h: snapToGrid(p.y - n.y) });
    }
  };

  const onPointerUp = (e: ReactPointerEvent<SVGGElement>) => {
    drag.current = null;
    releaseCapture(e);
  };

  const onResizeDown = (e: ReactPointerEvent<SVGCircleElement>) => {
    const d = beginResize(e, 'node', id);
    if (d) drag.current = d;
  };

  const onPortDown = (side: SideName) => (e: ReactPointerEvent<SVGCircleElement>) => {
    e.stopPropagation();
    e.preventDefault();
    const n = useDoc.getState().doc.nodes[id];
    if (!n) return;
    useUi.getState().setPending({ from: id, side, mouse: anchorPoint(n, side) });
  };

  const onRingDown = (e: ReactPointerEvent<SVGRectElement>) => {
    if (e.button !== 0) return;
    e.stopPropagation();
    e.preventDefault();
    const n = useDoc.getState().doc.nodes[id];
    if (!n) return;
    const p = canvasPoint(e);
    const side = nearestSide(n, p);
    const pos = anchorFraction(n, side, p);
    useUi.getState().setPending({ from: id, side, pos, mouse: anchorPoint(n, side, pos) });
  };

  const labelBase = (layout.showSub ? H - 28 : H - 10) - (layout.lines.length - 1) * 13;
  const iconX = W / 2 - 12 * s;

  return (
    <g
      className={cls}
      transform={`translate(${node.x},${node.y})`}
      opacity={node.opacity}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerUp}
      onPointerCancel={onPointerUp}
      onPointerEnter={() => useUi.getState().setHoverNode(id)}
      onPointerLeave={() => {
        if (useUi.getState().hoverNode === id) useUi.getState().setHoverNode(null);
      }}
      onDoubleClick={(e) => {
        e.stopPropagation();
        useUi.getState().setEditing({ kind: 'node', id });
      }}
      onContextMenu={(e) => requestContextMenu(e, { kind: 'node', id })}
    >
      {shadow && (
        <image className="node-shadow" href={shadow.href} x={shadow.x} y={shadow.y} width={shadow.w} height={shadow.h} preserveAspectRatio="none" />
      )}
      <rect
        className="node-rect"
        width={W}
        height={H}
        rx={13}
        fill="url(#nodeGrad)"
        style={ownColour ? { stroke: ownColour } : undefined}
        strokeDasharray={node.style === 'dashed' ? '7 5' : undefined}
      />
      {icon?.full ? (
        <svg
          x={iconX}
          y={layout.iconTop}
          width={24 * s}
          height={24 * s}
          viewBox={icon.vb ?? '0 0 24 24'}
          dangerouslySetInnerHTML={{ __html: icon.svg }}
        />
      ) : (
        <g
          className="node-icon"
          transform={`translate(${iconX},${layout.iconTop}) scale(${s})`}
          style={ownColour ? { stroke: ownColour } : undefined}
          dangerouslySetInnerHTML={{ __html: icon?.svg ?? '' }}
        />
      )}
      {!layout.showLabel && <title>{node.label}</title>}
      {layout.showLabel && (
        <text className="node-label" x={W / 2} y={labelBase} textAnchor="middle">
          {layout.lines.map((l, i) => (
            <tspan key={i} x={W / 2} dy={i === 0 ? 0 : 13}>
              {l}
            </tspan>
          ))}
        </text>
      )}
      {layout.showSub && (
        <text className="node-sub" x={W / 2} y={H - 12} textAnchor="middle">
          {sub}
        </text>
      )}
      {replicas > 1 && (
        <text className="node-replicas" x={12} y={17}>
          ×{replicas}
        </text>
      )}
      {nodeBadges(W, H, marks).map(badgeElements)}
      {node.patterns && <PatternChips keys={node.patterns} defs={NODE_PATTERN_BY_KEY} cx={W / 2} cy={H + 22} minTop={nodeChipsMinTop(H, stats !== undefined)} />}
      {labBadges(W, H, stats, live).map(badgeElements)}
      {showPorts && (
        <>
          <rect className="port-ring" x={-4} y={-4} width={W + 8} height={H + 8} rx={16} onPointerDown={onRingDown} />
          {PORT_SIDES.map((side) => {
            const p = anchorPoint({ x: 0, y: 0, w: W, h: H }, side);
            return <circle key={side} className="port" cx={p.x} cy={p.y} r={5.5} onPointerDown={onPortDown(side)} />;
          })}
        </>
      )}
      {selected && <circle className="box-handle" cx={W} cy={H} r={5.5} onPointerDown={onResizeDown} />}
    </g>
  );
}

export const NodeView = memo(NodeViewImpl);
