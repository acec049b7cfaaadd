import { memo, useEffect, useMemo, useRef, useState, useSyncExternalStore, type PointerEvent as ReactPointerEvent, type ReactNode } from 'react';
import { diffDocuments, type Box, type Document, type Node, type Text } from '@vantrel/document';
import { modKeyHint } from '../app/keyHint';
import { iconsVersion, subscribeIcons } from '../catalog';
import { useDoc, type MultiSelection, type SelectionRef } from '../store/useDoc';
import { commitInlineEdit, useUi } from '../store/useUi';
import { beginRightPress, endRightPress, requestContextMenu } from './contextMenuGate';
import { CanvasDefs } from './CanvasDefs';
import { canvasPoint } from './canvasPoint';
import { cardOf, collapsedMemberMap, type CardRecord } from './collapsedEnds';
import { changedRecords } from './changedRecords';
import { cachedExtent, DrawnEdgeCache } from './drawnEdgeCache';
import { edgesByNode, ShownIds } from './shownIds';
import { anchorFraction, anchorPoint, nearestSide, nodeHeight, nodeWidth, orthogonalRoute, roundedPath, trimEnd } from './geometry';
import { marqueeSelection, type Rect } from './marqueeSelection';
import { ContextMenu } from './overlays/ContextMenu';
import { InlineEditor } from './overlays/InlineEditor';
import { BoxView } from './views/BoxView';
import { EdgeView } from './views/EdgeView';
import { FreeTextView } from './views/FreeTextView';
import { NodeView, type DiffStatus } from './views/NodeView';
import { useCullWindow } from './useCullWindow';
import { useRiskMarks } from './useRiskMarks';
import { boxExtent, meets, nodeExtent, textExtent } from './viewportCulling';
import './canvas.css';

const ZOOM_STEP = 1.09;
const PAN_SLOP = 3;
const CLICK_SIZE = 6;

interface PanRecord {
  sx: number;
  sy: number;
  vx: number;
  vy: number;
  moved: boolean;
}

type Marquee = { x1: number; y1: number; x2: number; y2: number };

function isTextField(t: EventTarget | null): boolean {
  return t instanceof HTMLInputElement || t instanceof HTMLTextAreaElement;
}

type ItemKind = SelectionRef['kind'];

/** Ids of the selected items by kind: they stay mounted off screen, as a drag may carry them there. */
function pinnedIds(selection: SelectionRef | null, multi: MultiSelection | null): Record<ItemKind, ReadonlySet<string>> {
  const out = {
    node: new Set(multi?.nodes),
    edge: new Set(multi?.edges),
    text: new Set(multi?.texts),
    box: new Set(multi?.boxes),
  };
  if (selection) out[selection.kind].add(selection.id);
  return out;
}

function statusOf(diff: { added: string[]; changed: string[] } | undefined, id: string): DiffStatus {
  if (!diff) return undefined;
  if (diff.added.includes(id)) return 'added';
  if (diff.changed.includes(id)) return 'changed';
  return undefined;
}

/** The editing surface of an architecture document. */
export function DiagramCanvas() {
  const doc = useDoc((s) => s.doc);
  const selection = useDoc((s) => s.selection);
  const multi = useDoc((s) => s.multi);
  const diffView = useUi((s) => s.diffView);
  const pending = useUi((s) => s.pending);
  const reconnect = useUi((s) => s.reconnect);
  const icons = useSyncExternalStore(subscribeIcons, iconsVersion);
  const wrapRef = useRef<HTMLDivElement>(null);
  const svgRef = useRef<SVGSVGElement>(null);
  const pan = useRef<PanRecord | null>(null);
  const swallowMenu = useRef(false);
  const spaceHeld = useRef(false);
  const [marquee, setMarquee] = useState<Marquee | null>(null);
  const marqueeRef = useRef<Marquee | null>(null);
  const win = useCullWindow(wrapRef);

  useEffect(() => {
    useUi.getState().setViewportEl(wrapRef.current);
    return () => useUi.getState().setViewportEl(null);
  }, []);

  // Non-passive, so cancelling the wheel keeps Ctrl+wheel from zooming the page.
  useEffect(() => {
    const svg = svgRef.current;
    if (!svg) return;
    const onWheel = (e: WheelEvent) => {
      e.preventDefault();
      const r = svg.getBoundingClientRect();
      useUi.getState().zoomAt(e.clientX - r.left, e.clientY - r.top, e.deltaY < 0 ? ZOOM_STEP : 1 / ZOOM_STEP);
    };
    svg.addEventListener('wheel', onWheel, { passive: false });
    return () => svg.removeEventListener('wheel', onWheel);
  }, []);

  useEffect(() => {
    const down = (e: KeyboardEvent) => {
      if (e.code === 'Space' && !isTextField(e.target)) spaceHeld.current = true;
    };
    const up = (e: KeyboardEvent) => {
      if (e.code === 'Space') spaceHeld.current = false;
    };
    window.addEventListener('keydown', down);
    window.addEventListener('keyup', up);
    return () => {
      window.removeEventListener('keydown', down);
      window.removeEventListener('keyup', up);
    };
  }, []);

  const diff = useMemo(() => (diffView ? diffDocuments(diffView.base, doc) : null), [diffView, doc]);
  // Static findings only; live marks come from the lab statistics each node reads itself.
  const risks = useRiskMarks(doc);
  const pinned = useMemo(() => pinnedIds(selection, multi), [selection, multi]);
  // Items far from the view are not mounted: drawing, styling and painting them cost every frame.
  const edgeCache = useRef(new DrawnEdgeCache()).current;
  const extents = useRef({ node: new WeakMap<Node, Rect>(), text: new WeakMap<Text, Rect>(), box: new WeakMap<Box, Rect>() }).current;
  const shown = (kind: ItemKind, id: string, extent: Rect | null) =>
    win !== undefined && (win === null || pinned[kind].has(id) || (extent !== null && meets(extent, win)));
  const hiddenIn = useMemo(() => collapsedMemberMap(doc.boxes), [doc.boxes]);
  const cards = useMemo(() => {
    const m = new Map<string, CardRecord>();
    for (const [id, b] of Object.entries(doc.boxes ?? {}) as [string, Box][]) if (b.collapsed) m.set(id, cardOf(b));
    return m;
  }, [doc.boxes]);
  const decisionCounts = useMemo(() => {
    const m = new Map<string, number>();
    for (const d of Object.values(doc.decisions ?? {})) if (d.target) m.set(d.target, (m.get(d.target) ?? 0) + 1);
    return m;
  }, [doc.decisions]);

  const boxLayer = useMemo(() => {
    const out = [];
    const boxes = doc.boxes ?? {};
    for (const id in boxes) {
      const b = boxes[id];
      if (shown('box', id, win ? cachedExtent(extents.box, b, boxExtent) : null)) out.push(<BoxView key={id} id={id} box={b} />);
    }
    return out;
  }, [doc.boxes, win, pinned]);
  // A drag changes a few records per frame: only the items they touch are tested against the window.
  const nodeIds = useRef(new ShownIds()).current;
  const edgeIds = useRef(new ShownIds()).current;
  const lastScan = useRef<{ nodes: Document['nodes']; edges: Document['edges']; inputs: unknown[] } | null>(null);
  const adjacency = useMemo(() => edgesByNode(doc.edges), [doc.edges]);
  const [nodeList, edgeList] = useMemo(() => {
    const { nodes, edges } = doc;
    const keepNode = (id: string) => !hiddenIn.has(id) && shown('node', id, win ? cachedExtent(extents.node, nodes[id], nodeExtent) : null);
    const keepEdge = (id: string) =>
      edgeCache.ends(edges[id], nodes, hiddenIn, cards) !== null &&
      shown('edge', id, win ? edgeCache.extent(edges[id], nodes, hiddenIn, cards) : null);
    const inputs = [win, pinned, hiddenIn, cards];
    const prev = lastScan.current;
    const sameInputs = prev !== null && inputs.every((v, i) => v === prev.inputs[i]);
    const movedNodes = sameInputs ? changedRecords(prev.nodes, nodes) : null;
    const changedEdges = sameInputs ? changedRecords(prev.edges, edges) : null;
    lastScan.current = { nodes, edges, inputs };
    const shownNodes = movedNodes
      ? nodeIds.retest(movedNodes, () => Object.keys(nodes), keepNode)
      : nodeIds.scan(Object.keys(nodes), keepNode);
    if (!movedNodes || !changedEdges) return [shownNodes, edgeIds.scan(Object.keys(edges), keepEdge)];
    const touched = new Set(changedEdges);
    for (const n of movedNodes) for (const e of adjacency.get(n) ?? []) touched.add(e);
    return [shownNodes, edgeIds.retest(touched, () => Object.keys(edges), keepEdge)];
  }, [doc.nodes, doc.edges, adjacency, hiddenIn, cards, win, pinned]);

  const edgeLayer = useMemo(
    () =>
      edgeList.map((id) => {
        const e = doc.edges[id];
        const ends = edgeCache.ends(e, doc.nodes, hiddenIn, cards)!;
        return (
          <EdgeView
            key={id}
            id={id}
            edge={e}
            from={ends.from}
            to={ends.to}
            fromSide={ends.fromSide}
            toSide={ends.toSide}
            diff={statusOf(diff?.edges, id)}
          />
        );
      }),
    [edgeList, doc.edges, doc.nodes, hiddenIn, cards, diff],
  );
  const textLayer = useMemo(() => {
    const out = [];
    const texts = doc.texts ?? {};
    for (const id in texts) {
      const t = texts[id];
      if (shown('text', id, win ? cachedExtent(extents.text, t, textExtent) : null)) out.push(<FreeTextView key={id} id={id} text={t} />);
    }
    return out;
  }, [doc.texts, win, pinned]);
  const nodeLayer = useMemo(
    () =>
      nodeList.map((id) => (
        <NodeView
          key={id}
          id={id}
          iconRev={icons}
          node={doc.nodes[id]}
          diff={statusOf(diff?.nodes, id)}
          risk={risks.get(id)}
          decisions={decisionCounts.get(id) ?? 0}
        />
      )),
    [nodeList, doc.nodes, diff, risks, decisionCounts, icons],
  );

  const onPointerDown = (e: ReactPointerEvent<SVGSVGElement>) => {
    if (e.button > 2) return;
    commitInlineEdit();
    if (e.button === 0 && !spaceHeld.current) {
      e.currentTarget.setPointerCapture(e.pointerId);
      const p = canvasPoint(e);
      marqueeRef.current = { x1: p.x, y1: p.y, x2: p.x, y2: p.y };
      setMarquee(marqueeRef.current);
      return;
    }
    // A pan takes the capture once it moves: until then the browser's context menu must still find
    // the item under the pointer.
    const v = useUi.getState().view;
    pan.current = { sx: e.clientX, sy: e.clientY, vx: v.x, vy: v.y, moved: false };
    if (e.button === 2) beginRightPress();
    else e.currentTarget.setPointerCapture(e.pointerId);
  };

  const onPointerMove = (e: ReactPointerEvent<SVGSVGElement>) => {
    const ui = useUi.getState();
    if (ui.pending) ui.setPending({ ...ui.pending, mouse: canvasPoint(e) });
    if (ui.reconnect) ui.setReconnect({ ...ui.reconnect, mouse: canvasPoint(e) });
    const pr = pan.current;
    if (pr) {
      const dx = e.clientX - pr.sx;
      const dy = e.clientY - pr.sy;
      if (!pr.moved && Math.abs(dx) + Math.abs(dy) > PAN_SLOP) {
        pr.moved = true;
        e.currentTarget.setPointerCapture(e.pointerId);
      }
      ui.setView({ x: pr.vx + dx, y: pr.vy + dy, z: ui.view.z });
    }
    const captured = e.currentTarget.hasPointerCapture(e.pointerId);
    const m = marqueeRef.current;
    if (m && captured) {
      const p = canvasPoint(e);
      marqueeRef.current = { ...m, x2: p.x, y2: p.y };
      setMarquee(marqueeRef.current);
    }
  };

  const onPointerUp = (e: ReactPointerEvent<SVGSVGElement>) => {
    const panned = pan.current?.moved ?? false;
    const menuAsked = pan.current !== null && e.button === 2 && endRightPress(panned);
    if (panned && !menuAsked) swallowMenu.current = true;
    pan.current = null;
    if (e.currentTarget.hasPointerCapture(e.pointerId)) e.currentTarget.releasePointerCapture(e.pointerId);
    const ui = useUi.getState();
    const store = useDoc.getState();
    const nodes = store.doc.nodes;
    const hover = ui.hoverNode;
    if (ui.pending) {
      const pc = ui.pending;
      const target = hover ? nodes[hover] : undefined;
      if (hover && target && hover !== pc.from) {
        const side = nearestSide(target, pc.mouse);
        const pos = anchorFraction(target, side, pc.mouse);
        store.addEdge(pc.from, pc.side, hover, side, pos, pc.pos);
      }
      ui.setPending(null);
    }
    if (ui.reconnect) {
      const rc = ui.reconnect;
      const edge = store.doc.edges[rc.edgeId];
      const target = hover ? nodes[hover] : undefined;
      const other = edge ? (rc.end === 'from' ? edge.to : edge.from) : undefined;
      if (edge && hover && target && hover !== other) {
        const side = nearestSide(target, rc.mouse);
        const pos = anchorFraction(target, side, rc.mouse);
        store.snapshot();
        store.patchEdge(
          rc.edgeId,
          rc.end === 'from' ? { from: hover, fromSide: side, fromPos: pos } : { to: hover, toSide: side, toPos: pos },
        );
      }
      ui.setReconnect(null);
    }
    const m = marqueeRef.current;
    if (m) {
      marqueeRef.current = null;
      setMarquee(null);
      const rect: Rect = { x: Math.min(m.x1, m.x2), y: Math.min(m.y1, m.y2), w: Math.abs(m.x2 - m.x1), h: Math.abs(m.y2 - m.y1) };
      if (rect.w < CLICK_SIZE && rect.h < CLICK_SIZE) store.select(null);
      else store.setMulti(marqueeSelection(store.doc, rect, collapsedMemberMap(store.doc.boxes)));
    }
  };

  const onDoubleClick = (e: React.MouseEvent<SVGSVGElement>) => {
    const p = canvasPoint(e);
    const id = useDoc.getState().addText(Math.round(p.x), Math.round(p.y));
    useUi.getState().setEditing({ kind: 'text', id });
  };

  const onContextMenu = (e: React.MouseEvent<SVGSVGElement>) => {
    if (swallowMenu.current) {
      swallowMenu.current = false;
      e.preventDefault();
      return;
    }
    const p = canvasPoint(e);
    requestContextMenu(e, { kind: 'canvas', wx: p.x, wy: p.y });
  };

  const onDrop = (e: React.DragEvent<SVGSVGElement>) => {
    e.preventDefault();
    const data = e.dataTransfer.getData('application/pellorn');
    if (!data) return;
    const [key, label] = data.split('|');
    if (!key || !label) return;
    const p = canvasPoint(e);
    useDoc.getState().addNode(key, label, Math.round(p.x - 75), Math.round(p.y - 50));
  };

  const empty = Object.keys(doc.nodes).length === 0 && !doc.texts && !doc.boxes;
  const mq = marquee && {
    x: Math.min(marquee.x1, marquee.x2),
    y: Math.min(marquee.y1, marquee.y2),
    w: Math.abs(marquee.x2 - marquee.x1),
    h: Math.abs(marquee.y2 - marquee.y1),
  };

  return (
    <div className="canvas-wrap" ref={wrapRef}>
      <svg
        className="canvas"
        ref={svgRef}
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={onPointerUp}
        onPointerCancel={onPointerUp}
        onDoubleClick={onDoubleClick}
        onContextMenu={onContextMenu}
        onDragOver={(e) => e.preventDefault()}
        onDrop={onDrop}
      >
        <CanvasDefs />
        <ViewGroup>
          <rect className="grid-fill" x={-16000} y={-16000} width={32000} height={32000} fill="url(#majorGrid)" />
          <rect className="grid-fill" x={-16000} y={-16000} width={32000} height={32000} fill="url(#dots)" />
          {boxLayer}
          {edgeLayer}
          <PendingPreviews doc={doc} pending={pending} reconnect={reconnect} />
          {textLayer}
          {nodeLayer}
          {mq && <rect className="marquee" x={mq.x} y={mq.y} width={mq.w} height={mq.h} />}
          {diffView && diff && <GhostLayer base={diffView.base} removedNodes={diff.nodes.removed} removedEdges={diff.edges.removed} />}
        </ViewGroup>
      </svg>
      {empty && (
        <div className="empty-state">
          <div className="empty-mark">{modKeyHint('K')}</div>
          <div className="empty-title">blank blueprint</div>
          <div className="empty-sub">drag a component from the palette — or search it: postgres, kafka, stripe, claude…</div>
        </div>
      )}
      <InlineEditor />
      <ContextMenu />
      <ZoomControls />
    </div>
  );
}

/** The pan-and-zoom group: a view change re-renders it alone, its children are the canvas's same elements. */
function ViewGroup({ children }: { children: ReactNode }) {
  const view = useUi((s) => s.view);
  return (
    <g className="canvas-view" transform={`translate(${view.x},${view.y}) scale(${view.z})`}>
      {children}
    </g>
  );
}

function PendingPreviews({
  doc,
  pending,
  reconnect,
}: {
  doc: Document;
  pending: ReturnType<typeof useUi.getState>['pending'];
  reconnect: ReturnType<typeof useUi.getState>['reconnect'];
}) {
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

const GhostLayer = memo(function GhostLayer({
  base,
  removedNodes,
  removedEdges,
}: {
  base: Document;
  removedNodes: string[];
  removedEdges: string[];
}) {
  return (
    <g className="ghost-layer">
      {removedEdges.map((id) => {
        const e = base.edges[id];
        const a = e && base.nodes[e.from];
        const b = e && base.nodes[e.to];
        if (!e || !a || !b) return null;
        return <path key={id} className="ghost-edge" d={roundedPath(trimEnd(orthogonalRoute(a, e.fromSide, b, e.toSide)))} strokeDasharray="6 5" />;
      })}
      {removedNodes.map((id) => {
        const n = base.nodes[id];
        if (!n) return null;
        const w = nodeWidth(n);
        const h = nodeHeight(n);
        return (
          <g key={id} className="ghost-node" transform={`translate(${n.x},${n.y})`}>
            <rect width={w} height={h} rx={13} strokeDasharray="6 5" />
            <text x={w / 2} y={h / 2 + 4} textAnchor="middle">
              {n.label}
            </text>
          </g>
        );
      })}
    </g>
  );
});

function ZoomControls() {
  const z = useUi((s) => s.view.z);
  const ui = useUi.getState;
  return (
    <div className="zoom-controls">
      <button title="zoom out" onClick={() => ui().zoomTo(z / 1.2)}>
        −
      </button>
      <button className="zoom-pct" title="reset zoom" onClick={() => ui().zoomTo(1)}>
        {Math.round(z * 100)}%
      </button>
      <button title="zoom in" onClick={() => ui().zoomTo(z * 1.2)}>
        +
      </button>
      <button title="fit view (F)" onClick={() => ui().fitView()}>
        ⛶
      </button>
    </div>
  );
}
