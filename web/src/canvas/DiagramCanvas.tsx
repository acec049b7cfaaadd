import { useCallback, useEffect, useMemo, useRef, useSyncExternalStore } from 'react';
import { mapEntries, mapValues, diffDocuments, type Box } from '@vantrel/document';
import { iconsVersion, subscribeIcons } from '../catalog';
import { TokenLayer } from '../risk';
import { mapKeys, useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { CanvasDefs } from './CanvasDefs';
import { cardOf, collapsedMemberMap, type CardRecord } from './collapsedEnds';
import { fullDrawing, subscribeFullDrawing } from './culling/fullDrawing';
import { useCullWindow } from './culling/useCullWindow';
import { useViewportSize } from './culling/useViewportSize';
import { useMountSlices } from './culling/useMountSlices';
import { useSameEntries } from './culling/sameEntries';
import { useShownItems } from './culling/useShownItems';
import { FarLayer } from './far/FarLayer';
import { useIconArtAhead } from './far/farIcons';
import { farMounted, isFar } from './far/farView';
import { useFarProbe } from './far/useFarProbe';
import { useWarmPictureCanvas } from './far/pictureCanvases';
import { EndHandles } from './layers/EndHandles';
import { GhostLayer } from './layers/GhostLayer';
import { gridArea } from './layers/gridArea';
import { GridLayer } from './layers/GridLayer';
import { PendingPreviews } from './layers/PendingPreviews';
import { useDrawnView } from './layers/useDrawnView';
import { ViewGroup } from './layers/ViewGroup';
import { ContextMenu } from './overlays/ContextMenu';
import { EmptyState } from './overlays/EmptyState';
import { InlineEditor } from './overlays/InlineEditor';
import { ZoomControls } from './overlays/ZoomControls';
import { useCanvasGestures } from './useCanvasGestures';
import { useRiskMarks } from './useRiskMarks';
import { BoxView } from './views/BoxView';
import { EdgeView } from './views/EdgeView';
import { FreeTextView } from './views/FreeTextView';
import { NodeView, type DiffStatus } from './views/NodeView';
import './canvas.css';

function statusOf(diff: { added: string[]; changed: string[] } | undefined, id: string): DiffStatus {
  if (!diff) return undefined;
  if (diff.added.includes(id)) return 'added';
  if (diff.changed.includes(id)) return 'changed';
  return undefined;
}

/** The editing surface of an architecture document: its layers, in drawing order, and its overlays. */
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
  const drawn = useDrawnView(svgRef);
  const size = useViewportSize(wrapRef);
  const win = useCullWindow(size);
  useWarmPictureCanvas(size);
  useIconArtAhead(doc.nodes, icons);
  const { handlers, marquee } = useCanvasGestures(svgRef);
  const full = useSyncExternalStore(subscribeFullDrawing, fullDrawing);
  // An export draws every item in full, as SVG.
  // Taken from the live view, in the same render as the cull window a zoom asks for.
  const farZoom = useUi((s) => isFar(s.view.z));

  useEffect(() => {
    useUi.getState().setViewportEl(wrapRef.current);
    return () => useUi.getState().setViewportEl(null);
  }, []);

  const diff = useMemo(() => (diffView ? diffDocuments(diffView.base, doc) : null), [diffView, doc]);
  // Static findings only; live marks come from the lab statistics each node reads itself.
  const risks = useRiskMarks(doc);
  const hiddenIn = useSameEntries(useMemo(() => collapsedMemberMap(doc.boxes), [doc.boxes]));
  const cards = useSameEntries(
    useMemo(() => {
      const m = new Map<string, CardRecord>();
      for (const [id, b] of mapEntries(doc.boxes ?? {}) as [string, Box][]) if (b.collapsed) m.set(id, cardOf(b));
      return m;
    }, [doc.boxes]),
    (a: CardRecord, b: CardRecord) => a.x === b.x && a.y === b.y && a.label === b.label,
  );
  const decisionCounts = useMemo(() => {
    const m = new Map<string, number>();
    for (const d of mapValues(doc.decisions ?? {})) if (d.target) m.set(d.target, (m.get(d.target) ?? 0) + 1);
    return m;
  }, [doc.decisions]);
  const shown = useShownItems(doc, win, selection, hiddenIn, cards);
  const { edgeCache } = shown;
  // A zoom's large new window mounts its views in slices, over the far picture of the whole window.
  const held = useMountSlices(shown, win, farZoom && !full);
  const far = (farZoom || !!held) && !full && !!win;
  const probe = useFarProbe(svgRef, far);
  const mounted = useMemo(
    () => (far ? farMounted(shown, doc, probe, selection, multi, hiddenIn, cards, held) : shown),
    [far, shown.boxes, shown.nodes, shown.edges, shown.texts, probe, selection, multi, hiddenIn, cards, held],
  );
  const farIds = useMemo(() => ({ edges: shown.edges, texts: shown.texts, nodes: shown.nodes }), [shown.edges, shown.texts, shown.nodes]);
  // A window with nothing the picture draws has no picture: a pan over empty canvas moves the grid alone.
  const farDrawn = far && shown.edges.length + shown.texts.length + shown.nodes.length > 0;
  const diffStatus = useCallback((kind: 'nodes' | 'edges', id: string) => statusOf(diff?.[kind], id), [diff]);

  const boxLayer = useMemo(() => mounted.boxes.map((id) => <BoxView key={id} id={id} box={doc.boxes![id]} />), [mounted.boxes, doc.boxes]);
  const edgeLayer = useMemo(
    () =>
      mounted.edges.map((id) => {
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
    [mounted.edges, doc.edges, doc.nodes, hiddenIn, cards, diff],
  );
  const textLayer = useMemo(() => mounted.texts.map((id) => <FreeTextView key={id} id={id} text={doc.texts![id]} />), [mounted.texts, doc.texts]);
  const nodeLayer = useMemo(
    () =>
      mounted.nodes.map((id) => (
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
    [mounted.nodes, doc.nodes, diff, risks, decisionCounts, icons],
  );

  // Above the nodes, whose ports would cover them (EndHandles); for the mounted edges only, as a select
  // all would otherwise draw the handles of every edge.
  const multiEdges = useMemo(() => new Set(multi?.edges), [multi]);
  const endHandles = useMemo(() => {
    const ids = new Set(shown.edges.filter((id) => multiEdges.has(id)));
    if (selection?.kind === 'edge') ids.add(selection.id);
    return [...ids].map((id) => {
      const e = doc.edges[id];
      const ends = e && edgeCache.ends(e, doc.nodes, hiddenIn, cards);
      return ends && <EndHandles key={id} id={id} edge={e} from={ends.from} to={ends.to} fromSide={ends.fromSide} toSide={ends.toSide} />;
    });
  }, [selection, multiEdges, shown.edges, doc.edges, doc.nodes, hiddenIn, cards, edgeCache]);

  const empty = mapKeys(doc.nodes).length === 0 && !doc.texts && !doc.boxes;
  const mq = marquee && {
    x: Math.min(marquee.x1, marquee.x2),
    y: Math.min(marquee.y1, marquee.y2),
    w: Math.abs(marquee.x2 - marquee.x1),
    h: Math.abs(marquee.y2 - marquee.y1),
  };

  return (
    <div className="canvas-wrap" ref={wrapRef}>
      {/* Sized in pixels once measured: WebKit lays a percentage-sized SVG out in full whenever anything
          else on the page is laid out, such as the inspector after a selection. */}
      <svg className="canvas canvas-diagram" ref={svgRef} style={size && { width: size.w, height: size.h }} {...handlers}>
        <CanvasDefs />
        <ViewGroup view={drawn}>
          <GridLayer {...gridArea(win)} />
          {boxLayer}
          {farDrawn && win && (
            <FarLayer
              doc={doc}
              win={win}
              size={size}
              ids={farIds}
              edgeCache={edgeCache}
              hiddenIn={hiddenIn}
              cards={cards}
              selection={selection}
              multi={multi}
              statusOf={diffStatus}
              risks={risks}
              decisions={decisionCounts}
              iconRev={icons}
            />
          )}
          {edgeLayer}
          <PendingPreviews doc={doc} pending={pending} reconnect={reconnect} />
          {textLayer}
          {nodeLayer}
          {endHandles}
          {mq && <rect className="marquee" x={mq.x} y={mq.y} width={mq.w} height={mq.h} />}
          {diffView && diff && <GhostLayer base={diffView.base} removedNodes={diff.nodes.removed} removedEdges={diff.edges.removed} />}
        </ViewGroup>
      </svg>
      <TokenLayer />
      {empty && <EmptyState />}
      <InlineEditor />
      <ContextMenu />
      <ZoomControls />
    </div>
  );
}
