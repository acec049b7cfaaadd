import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import type { Document } from '@vantrel/document';
import { openCardCount, useAdvisor } from '../../ai/advisor';
import { assumedCount, inMulti, type MultiSelection, type SelectionRef } from '../../store/useDoc';
import { useUi } from '../../store/useUi';
import type { CardRecord } from '../collapsedEnds';
import type { DrawnEdgeCache } from '../culling/drawnEdgeCache';
import type { ViewportSize } from '../culling/useViewportSize';
import { meets, nodeExtent, textExtent, visibleRect } from '../culling/viewportCulling';
import type { Rect } from '../marqueeSelection';
import { liveState, type RiskMark } from '../views/liveState';
import type { DiffStatus } from '../views/nodeDecor';
import { useShadowSpec } from '../views/nodeShadow';
import { drawFarPicture, type FarScene, type FarSurface } from './drawFarPicture';
import { cutPieces, movePieces, piecesDue, uncovered, type PxRect } from './farPieces';
import { FarStyles } from './farStyle';
import { NodeStamps } from './nodeStamps';
import { keepPictureCanvas, pictureSide, scratchCanvas, sizeCanvas, takePictureCanvas } from './pictureCanvases';

interface Props {
  doc: Document;
  /** The cull window the picture covers, in canvas units. */
  win: Rect;
  /** The viewport's size in CSS pixels, which tells the part of the picture in sight. */
  size: ViewportSize | undefined;
  ids: { edges: string[]; texts: string[]; nodes: string[] };
  edgeCache: DrawnEdgeCache;
  hiddenIn: Map<string, string>;
  cards: ReadonlyMap<string, CardRecord>;
  selection: SelectionRef | null;
  multi: MultiSelection | null;
  statusOf: (kind: 'nodes' | 'edges', id: string) => DiffStatus;
  risks: ReadonlyMap<string, RiskMark>;
  decisions: ReadonlyMap<string, number>;
  /** The catalogue's change counter: a new value draws the icons again. */
  iconRev: number;
}

/** The extents of a scene's items in canvas units (null for none), in the scene's order. */
interface SceneExtents {
  edges: (Rect | null)[];
  texts: Rect[];
  nodes: Rect[];
}
const sceneExtents = new WeakMap<FarScene, SceneExtents>();

/** The part of a scene whose items meet any of the areas (canvas units); extents are found once a scene. */
function sceneMeeting(
  scene: FarScene,
  areas: Rect[],
  doc: Document,
  edgeCache: DrawnEdgeCache,
  hiddenIn: Map<string, string>,
  cards: ReadonlyMap<string, CardRecord>,
): FarScene {
  let ext = sceneExtents.get(scene);
  if (!ext) {
    ext = {
      edges: scene.edges.map((e) => edgeCache.extent(e.edge, doc.nodes, hiddenIn, cards)),
      texts: scene.texts.map(textExtent),
      nodes: scene.nodes.map((n) => nodeExtent(n.node)),
    };
    sceneExtents.set(scene, ext);
  }
  const { edges, texts, nodes } = ext;
  const hits = (r: Rect | null) => r !== null && areas.some((a) => meets(a, r));
  return {
    edges: scene.edges.filter((_, i) => hits(edges[i])),
    texts: scene.texts.filter((_, i) => hits(texts[i])),
    nodes: scene.nodes.filter((_, i) => hits(nodes[i])),
  };
}

/** Device pixels a picture may hold at most; a larger window is drawn at a lower density. */
const MAX_PIXELS = 16_000_000;
/** The part of the viewport's size beyond each side that counts as in sight for the pieces still to draw. */
const SIGHT_GUARD = 0.1;

/**
 * Moves a picture's content by (−dx, −dy) whole pixels, through a second canvas: Chromium copies a
 * canvas drawn onto itself in full and rasters it again, a frame's time for a large picture.
 */
function moveContent(ctx: CanvasRenderingContext2D, dx: number, dy: number): void {
  const { canvas } = ctx;
  const sx = scratchCanvas(canvas.width, canvas.height).getContext('2d');
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalCompositeOperation = 'copy';
  if (sx) {
    sx.setTransform(1, 0, 0, 1, 0, 0);
    sx.globalCompositeOperation = 'copy';
    sx.drawImage(canvas, -dx, -dy);
    ctx.drawImage(sx.canvas, 0, 0);
  } else ctx.drawImage(canvas, -dx, -dy);
  ctx.globalCompositeOperation = 'source-over';
}

/**
 * The far picture: the window's edges, notes and nodes drawn on one canvas, inside the items' group
 * (so the view's transform and the compositor's moves apply to it as to the SVG items), above the boxes
 * and under the SVG views still mounted. Drawn again when the items, the window, the zoom, the marks or
 * the theme change, at most once a commit. The strips a pan uncovers are drawn in pieces (`farPieces`).
 */
export function FarLayer(p: Props) {
  const hostRef = useRef<SVGForeignObjectElement>(null);
  const canvasRef = useRef<HTMLCanvasElement | null>(null);
  const samplesRef = useRef<SVGGElement>(null);
  const styles = useRef<FarStyles | null>(null);
  const [loaded, setLoaded] = useState(0);
  const [theme, setTheme] = useState(0);
  const shadowSpec = useShadowSpec();
  const lab = useUi((s) => (s.lab.open ? s.lab.stats : null));
  const advice = useAdvisor((s) => (s.open ? s.cards : null));
  const glow = useAdvisor((s) => s.glow);

  useEffect(() => {
    const mo = new MutationObserver(() => setTheme((t) => t + 1));
    mo.observe(document.documentElement, { attributes: true, attributeFilter: ['data-theme', 'class', 'style'] });
    return () => mo.disconnect();
  }, []);

  const scene = useMemo((): FarScene => {
    const { doc, hiddenIn, cards, edgeCache } = p;
    const isOn = (kind: SelectionRef['kind'], id: string) =>
      (p.selection?.kind === kind && p.selection.id === id) || inMulti(p.multi, kind, id);
    return {
      edges: p.ids.edges.flatMap((id) => {
        const edge = doc.edges[id];
        const ends = edge && edgeCache.ends(edge, doc.nodes, hiddenIn, cards);
        return ends ? [{ edge, ends, diff: p.statusOf('edges', id) }] : [];
      }),
      texts: p.ids.texts.map((id) => doc.texts![id]).filter(Boolean),
      nodes: p.ids.nodes.map((id) => {
        const node = doc.nodes[id];
        const stats = lab?.get(id);
        return {
          node,
          stats,
          marks: {
            selected: isOn('node', id),
            diff: p.statusOf('nodes', id),
            live: stats ? liveState(stats) : undefined,
            risk: p.risks.get(id),
            glowing: glow.includes(id),
            advice: advice ? openCardCount(id, advice) : 0,
            assumed: assumedCount(node),
            decisions: p.decisions.get(id) ?? 0,
          },
        };
      }),
    };
    // statusOf is a fresh function each render; the diff it reads is among the canvas's own inputs.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [p.doc, p.ids, p.selection, p.multi, p.risks, p.decisions, p.hiddenIn, p.cards, lab, advice, glow]);

  const { win } = p;
  // Drawn at the live zoom, whatever scale the items' group is at while the view moves.
  const z = useUi((s) => s.view.z);
  const dpr = typeof window === 'undefined' ? 1 : window.devicePixelRatio || 1;
  // The picture's origin sits on its own pixel grid, so a pan's new window moves it by whole pixels.
  const pic = useMemo(() => {
    const d = Math.min(z * dpr, Math.sqrt(MAX_PIXELS / Math.max(1, win.w * win.h)));
    const px = Math.floor(win.x * d);
    const py = Math.floor(win.y * d);
    // The canvas may reach past the window: what lies past it (cw × ch) is never in sight, nor drawn.
    const sx = pictureSide(win.w * d);
    const sy = pictureSide(win.h * d);
    const [pw, ph, cw, ch] = [sx.side, sy.side, sx.covered, sy.covered];
    return { d, px, py, pw, ph, cw, ch, rect: { x: px / d, y: py / d, w: pw / d, h: ph / d } };
    // The zoom is read when the window changes: between windows the compositor scales the picture.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [win, dpr]);
  const last = useRef<{ inputs: unknown[]; d: number; px: number; py: number; pw: number; ph: number; cw: number; ch: number } | null>(null);
  // The pieces a pan left to draw, and what draws them: the latest scene and surface.
  const pieces = useRef<PxRect[]>([]);
  const painter = useRef<{ draw: (rects: PxRect[]) => void; seen: () => PxRect | null } | null>(null);
  const tick = useRef(0);
  useEffect(() => () => cancelAnimationFrame(tick.current), []);
  // Draws the pieces in sight, or when none is the `ahead` nearest, and leaves the rest to the next frame.
  const drawDue = (ahead: number) => {
    const seen = painter.current?.seen();
    const { due, rest } = seen ? piecesDue(pieces.current, seen, ahead) : { due: pieces.current, rest: [] };
    pieces.current = rest;
    if (due.length > 0) painter.current?.draw(due);
    cancelAnimationFrame(tick.current);
    tick.current = rest.length > 0 ? requestAnimationFrame(() => drawDue(1)) : 0;
  };

  useLayoutEffect(() => {
    styles.current?.clear();
  }, [theme]);

  useLayoutEffect(() => {
    const canvas = takePictureCanvas();
    canvas.style.display = 'block';
    hostRef.current?.appendChild(canvas);
    canvasRef.current = canvas;
    return () => {
      canvasRef.current = null;
      keepPictureCanvas(canvas);
    };
  }, []);

  // Stamps follow the styles they were drawn with.
  const stamps = useMemo(() => new NodeStamps(), [theme, shadowSpec, p.iconRev]);

  const inputs = [p.doc, p.selection, p.multi, p.risks, p.decisions, p.hiddenIn, p.cards, lab, advice, glow, shadowSpec, loaded, theme, p.iconRev];
  useLayoutEffect(() => {
    const canvas = canvasRef.current;
    const host = samplesRef.current;
    const ctx = canvas?.getContext('2d');
    if (!canvas || !host || !ctx) return;
    if (!styles.current) styles.current = new FarStyles(host);
    const { d, px, py, pw, ph, cw, ch } = pic;
    const surface: FarSurface = {
      win: pic.rect,
      scale: d,
      styles: styles.current,
      shadow: shadowSpec,
      stamps,
      ready: () => requestAnimationFrame(() => setLoaded((n) => n + 1)),
    };
    const was = last.current;
    last.current = { inputs, d, px, py, pw, ph, cw, ch };
    const dx = was ? px - was.px : 0;
    const dy = was ? py - was.py : 0;
    const panned =
      was !== null &&
      was.d === d &&
      was.pw === pw &&
      was.ph === ph &&
      was.cw === cw &&
      was.ch === ch &&
      inputs.every((v, i) => v === was.inputs[i]) &&
      Math.abs(dx) < cw &&
      Math.abs(dy) < ch;
    sizeCanvas(canvas, pw, ph);
    canvas.style.width = `${pic.rect.w}px`;
    canvas.style.height = `${pic.rect.h}px`;
    const { doc, edgeCache, hiddenIn, cards, size } = p;
    painter.current = {
      draw: (rects) => drawFarPicture(ctx, scene, surface, { rects, meets: (sc, area) => sceneMeeting(sc, area, doc, edgeCache, hiddenIn, cards) }),
      seen: () => {
        if (!size) return null;
        const v = visibleRect(useUi.getState().view, size.w, size.h);
        const gx = v.w * SIGHT_GUARD;
        const gy = v.h * SIGHT_GUARD;
        return { x: (v.x - gx) * d - px, y: (v.y - gy) * d - py, w: (v.w + 2 * gx) * d, h: (v.h + 2 * gy) * d };
      },
    };
    if (!panned) {
      pieces.current = [];
      // A picture left clear while its pictures load is drawn whole next time, not moved.
      if (!drawFarPicture(ctx, scene, surface)) last.current = null;
      return;
    }
    if (dx === 0 && dy === 0) return;
    // A pan: the picture drawn so far moves by whole pixels and only the strips it uncovers are drawn,
    // those in sight now, the others a piece a frame.
    moveContent(ctx, dx, dy);
    pieces.current = [...movePieces(pieces.current, dx, dy, cw, ch), ...cutPieces(uncovered(dx, dy, cw, ch))];
    drawDue(0);
    // The inputs are compared by hand above.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [scene, pic, ...inputs]);

  return (
    <>
      <g ref={samplesRef} className="far-samples" display="none" />
      <foreignObject ref={hostRef} className="far-view" x={pic.rect.x} y={pic.rect.y} width={pic.rect.w} height={pic.rect.h} />
    </>
  );
}
