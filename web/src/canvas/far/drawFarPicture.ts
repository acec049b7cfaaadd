/**
 * The far picture: edges, notes and nodes of a window drawn onto one 2D canvas in one pass, with the
 * shapes and colours their SVG views draw. Labels are left out, as the SVG leaves them out at these
 * zooms; pill and chip texts, a few pixels high there, are left out too, their shapes kept.
 */
import type { Edge, Node, Text } from '@vantrel/document';
import { EDGE_PATTERN_BY_KEY, ICON_BY_KEY, NODE_PATTERN_BY_KEY, type PatternDef } from '../../catalog';
import type { LabNodeStats } from '../../store/uiTypes';
import type { DrawnEdge } from '../collapsedEnds';
import { edgeShape, nodeHeight, nodeWidth } from '../../geometry';
import type { Rect } from '../marqueeSelection';
import { edgeChipsMaxBottom, edgeLabelBox, layoutChips, nodeChipsMinTop, nodeLayout, type ChipClearance } from '../views/itemLayout';
import { labBadges, nodeBadges, nodeClassName, type Badge, type DiffStatus, type NodeMarks } from '../views/nodeDecor';
import type { ShadowPicture } from '../views/nodeShadow';
import { iconBitmap } from './farIcons';
import { farImage, picturesLoading } from './farImages';
import { paints, type Drawn, type FarStyles } from './farStyle';

export interface FarNode {
  node: Node;
  marks: NodeMarks;
  stats?: LabNodeStats;
}

export interface FarEdge {
  edge: Edge;
  ends: DrawnEdge;
  diff?: DiffStatus;
}

export interface FarScene {
  edges: FarEdge[];
  texts: Text[];
  nodes: FarNode[];
}

export interface FarSurface {
  /** The canvas rectangle the surface covers, and its pixels per canvas unit. */
  win: Rect;
  scale: number;
  styles: FarStyles;
  /** The node shadow picture of a size, or null when the theme has none. */
  shadow: (w: number, h: number) => ShadowPicture | null;
  /** Called when a picture the drawing needed has loaded, so it can be drawn again. */
  ready: () => void;
}

const attr = (name: string, value: string | undefined) => (value ? ` ${name}="${value}"` : '');
const objColour = (c: string | undefined) => (c ? `var(--obj-${c})` : undefined);

/** Path data, arrow points and chip centre of an edge, kept per drawn-ends record (stable while nothing moved). */
interface EdgeGeometry {
  d: string;
  /** The path alone, made for the edges that draw it on its own (a flow's dashes). */
  path?: Path2D;
  start: [number, number, number, number] | null;
  end: [number, number, number, number] | null;
  mid: { x: number; y: number };
}
const geometry = new WeakMap<DrawnEdge, EdgeGeometry>();

/** The first two and the last two distinct points of path data: the directions its ends leave in. */
export function pathEnds(d: string): { start: [number, number, number, number] | null; end: [number, number, number, number] | null } {
  const v = (d.match(/-?\d*\.?\d+(?:e[-+]?\d+)?/gi) ?? []).map(Number);
  const pts: [number, number][] = [];
  for (let i = 0; i + 1 < v.length; i += 2) pts.push([v[i], v[i + 1]]);
  if (pts.length < 2) return { start: null, end: null };
  const differs = (a: [number, number], b: [number, number]) => a[0] !== b[0] || a[1] !== b[1];
  const last = pts[pts.length - 1];
  const before = [...pts].reverse().find((p) => differs(p, last));
  const first = pts[0];
  const after = pts.find((p) => differs(p, first));
  return {
    end: before ? [before[0], before[1], last[0], last[1]] : null,
    start: after ? [after[0], after[1], first[0], first[1]] : null,
  };
}

function edgeGeometry(e: Edge, ends: DrawnEdge): EdgeGeometry {
  let g = geometry.get(ends);
  if (!g) {
    const shape = edgeShape(e, ends.from, ends.to, ends.fromSide, ends.toSide);
    g = { d: shape.d, ...pathEnds(shape.d), mid: shape.mid };
    geometry.set(ends, g);
  }
  return g;
}

/**
 * An arrowhead as the markers draw it: a 10-unit head scaled to 7 stroke widths, its point 1.5 units
 * past the reference point that sits on the path's end. Left open, as the fill closes it: Chromium's
 * closePath on a Path2D takes time that grows with the path, which made tens of thousands of heads
 * take seconds.
 */
function arrow(ctx: Path2D, seg: [number, number, number, number], width: number): void {
  const [x0, y0, x1, y1] = seg;
  const len = Math.hypot(x1 - x0, y1 - y0) || 1;
  const ux = (x1 - x0) / len;
  const uy = (y1 - y0) / len;
  const k = (7 * width) / 10;
  const tip = 1.5 * k;
  const back = 8.5 * k;
  const half = 5 * k;
  ctx.moveTo(x1 + ux * tip, y1 + uy * tip);
  ctx.lineTo(x1 - ux * back - uy * half, y1 - uy * back + ux * half);
  ctx.lineTo(x1 - ux * back + uy * half, y1 - uy * back - ux * half);
}

function strokeWith(ctx: CanvasRenderingContext2D, s: Drawn, dash: number[] = s.dash): boolean {
  if (!paints(s.stroke) || s.strokeWidth <= 0) return false;
  ctx.strokeStyle = s.stroke;
  ctx.lineWidth = s.strokeWidth;
  ctx.setLineDash(dash);
  return true;
}

/** A badge of the node whose top left is (ox, oy). */
function badge(ctx: CanvasRenderingContext2D, styles: FarStyles, cls: string, b: Badge, ox: number, oy: number): void {
  const s = styles.read(`<g class="${cls}"><rect class="${b.className}" data-read${attr('style', b.fill && `fill:${b.fill}`)}/></g>`);
  ctx.beginPath();
  ctx.roundRect(ox + b.x, oy + b.y, Math.max(0, b.width), b.height, b.rx);
  if (paints(s.fill)) {
    ctx.fillStyle = s.fill;
    ctx.fill();
  }
  if (strokeWith(ctx, s)) ctx.stroke();
}

function chips(
  ctx: CanvasRenderingContext2D,
  styles: FarStyles,
  keys: readonly string[] | undefined,
  defs: Readonly<Record<string, PatternDef | undefined>>,
  cx: number,
  cy: number,
  cls: string,
  clear?: ChipClearance,
): void {
  if (!keys) return;
  const known = keys.map((k) => defs[k]).filter((d): d is PatternDef => d !== undefined);
  for (const p of layoutChips(known, cx, cy, clear)) badge(ctx, styles, cls, { className: 'pat-chip-bg', x: p.x, y: p.y, width: p.w, height: 20, rx: 10 }, 0, 0);
}

function drawEdges(ctx: CanvasRenderingContext2D, edges: FarEdge[], styles: FarStyles): void {
  // Edges of one look are stroked together, as one path read from their joined path data (a Path2D
  // per edge added to the batch took several times as long), and their arrowheads filled together.
  const lines = new Map<string, { style: Drawn; dash: number[]; ds: string[]; heads: Path2D; headFill: string }>();
  for (const { edge: e, ends, diff } of edges) {
    const g = edgeGeometry(e, ends);
    const colour = objColour(e.color);
    const dashed = e.style === 'dashed';
    const key = `${diff ?? ''}|${e.color ?? ''}|${dashed ? 'd' : ''}`;
    let batch = lines.get(key);
    if (!batch) {
      const style = styles.read(`<g class="edge${diff ? ` edge-diff-${diff}` : ''}"><path class="edge-line" data-read${attr('style', colour && `stroke:${colour}`)}/></g>`);
      const head = styles.read(`<path class="${colour ? 'arrow-head-obj' : 'arrow-head'}" data-read${attr('style', colour && `fill:${colour}`)}/>`);
      batch = { style, dash: dashed ? [7, 5] : style.dash, ds: [], heads: new Path2D(), headFill: head.fill };
      lines.set(key, batch);
    }
    batch.ds.push(g.d);
    const w = batch.style.strokeWidth;
    if (e.dir !== 'none' && g.end) arrow(batch.heads, g.end, w);
    if (e.dir === 'both' && g.start) arrow(batch.heads, g.start, w);
  }
  for (const b of lines.values()) {
    if (strokeWith(ctx, b.style, b.dash)) ctx.stroke(new Path2D(b.ds.join(' ')));
    if (paints(b.headFill)) {
      ctx.fillStyle = b.headFill;
      ctx.fill(b.heads);
    }
  }
  for (const { edge: e, ends } of edges) {
    const g = edgeGeometry(e, ends);
    if (e.animated) {
      const colour = objColour(e.color);
      const flow = styles.read(`<path class="edge-flow edge-flow-${e.flowSpeed ?? 'mid'}" data-read${attr('style', colour && `stroke:${colour}`)}/>`);
      ctx.globalAlpha = flow.opacity;
      g.path ??= new Path2D(g.d);
      if (strokeWith(ctx, flow)) ctx.stroke(g.path);
      ctx.globalAlpha = 1;
    }
    const atLabel = e.label && !e.labelOffset ? edgeLabelBox(e.label) : null;
    const clear = atLabel ? { maxBottom: edgeChipsMaxBottom(g.mid.y, atLabel.h) } : undefined;
    chips(ctx, styles, e.patterns, EDGE_PATTERN_BY_KEY, g.mid.x, g.mid.y - (atLabel ? 24 : 14), 'edge', clear);
  }
}

function drawTexts(ctx: CanvasRenderingContext2D, texts: Text[], styles: FarStyles): void {
  ctx.textBaseline = 'alphabetic';
  ctx.textAlign = 'start';
  for (const t of texts) {
    const size = t.size ?? 13;
    const css = [
      `font-size:${size}px`,
      t.font === 'mono' ? 'font-family:var(--mono)' : '',
      t.color ? `fill:var(--obj-${t.color})` : '',
      t.weight === 'bold' ? 'font-weight:600' : '',
    ].filter(Boolean);
    const s = styles.read(`<g class="free-text"><text class="free-text-body" data-read style="${css.join(';')}"/></g>`);
    if (!paints(s.fill)) continue;
    ctx.font = s.font;
    ctx.fillStyle = s.fill;
    t.text.split('\n').forEach((line, i) => ctx.fillText(line, t.x, t.y + i * (size + 4)));
  }
}

/** One look of node body: the rectangles filled and stroked together. */
interface BodyBatch {
  style: Drawn;
  dash: number[];
  alpha: number;
  y: number;
  h: number;
  path: Path2D;
}

/** What a node draws with: its size, classes and styles, and the pictures of its shadow and icon. */
interface NodePlan extends FarNode {
  W: number;
  H: number;
  cls: string;
  markup: string;
  body: Drawn;
  alpha: number;
  shadow: { picture: ShadowPicture; img: HTMLImageElement } | null;
  icon: { bitmap: CanvasImageSource; side: number; top: number } | null;
}

/** The nodes' plans, and whether a shadow or icon picture is still loading (the surface's `ready` is due then). */
function planNodes(nodes: FarNode[], s: FarSurface): { plans: NodePlan[]; loading: boolean } {
  const { styles, scale } = s;
  const plans = nodes.map((f): NodePlan => {
    const { node: n, marks } = f;
    const W = nodeWidth(n);
    const H = nodeHeight(n);
    const cls = nodeClassName(marks);
    const own = n.color && !marks.selected ? objColour(n.color) : undefined;
    const markup = `<g class="${cls}"><rect class="node-rect" data-read${attr('style', own && `stroke:${own}`)}${attr('stroke-dasharray', n.style === 'dashed' ? '7 5' : undefined)}/></g>`;
    const body = styles.read(markup);
    const picture = marks.selected ? null : s.shadow(W, H);
    const img = picture && farImage(picture.href, s.ready);
    let icon: NodePlan['icon'] = null;
    const art = ICON_BY_KEY[n.type] ?? ICON_BY_KEY.server;
    if (art) {
      const layout = nodeLayout(n.label, W, H);
      const ink = styles.read(`<g class="${cls}"><g class="node-icon" data-read${attr('style', own && `stroke:${own}`)}/></g>`).stroke;
      const side = 24 * layout.iconScale;
      const bitmap = iconBitmap(art, ink, side * scale, s.ready);
      if (bitmap) icon = { bitmap, side, top: layout.iconTop };
    }
    return { ...f, W, H, cls, markup, body, alpha: (n.opacity ?? 1) * body.opacity, shadow: picture && img ? { picture, img } : null, icon };
  });
  return { plans, loading: picturesLoading(s.ready) };
}

/**
 * Nodes in canvas units under the surface's transform, in three passes: shadows, then the bodies of one
 * look and row filled and stroked as one path, then icons and badges. Per-node transforms and fills cost
 * the far view's first frame most of its time; the price is that of two overlapping nodes, the lower
 * one's icon shows over the upper one's body.
 */
function drawNodes(ctx: CanvasRenderingContext2D, plans: NodePlan[], s: FarSurface): void {
  const { styles } = s;
  const gradA = styles.read('<linearGradient><stop class="node-grad-a" data-read/></linearGradient>').fill;
  const gradB = styles.read('<linearGradient><stop class="node-grad-b" data-read/></linearGradient>').fill;
  const bodies = new Map<string, BodyBatch>();
  const order: { batch: BodyBatch; path: Path2D }[] = [];
  for (const { node: n, W, H, markup, body, alpha, shadow } of plans) {
    if (shadow) {
      ctx.globalAlpha = alpha;
      ctx.drawImage(shadow.img, n.x + shadow.picture.x, n.y + shadow.picture.y, shadow.picture.w, shadow.picture.h);
    }
    const key = `${markup}|${alpha}|${n.y}|${H}`;
    let batch = bodies.get(key);
    if (!batch) {
      batch = { style: body, dash: n.style === 'dashed' ? [7, 5] : body.dash, alpha, y: n.y, h: H, path: new Path2D() };
      bodies.set(key, batch);
      order.push({ batch, path: batch.path });
    }
    batch.path.roundRect(n.x, n.y, W, H, 13);
  }
  // The bodies' gradient runs down each node, so bodies share one only along a row (same top and height).
  const gradients = new Map<string, CanvasGradient>();
  const gradient = (y: number, h: number): CanvasGradient => {
    let g = gradients.get(`${y}|${h}`);
    if (!g) {
      g = ctx.createLinearGradient(0, y, 0, y + h);
      g.addColorStop(0, gradA);
      g.addColorStop(1, gradB);
      gradients.set(`${y}|${h}`, g);
    }
    return g;
  };
  for (const { batch, path } of order) {
    ctx.globalAlpha = batch.alpha;
    ctx.fillStyle = gradient(batch.y, batch.h);
    ctx.fill(path);
    if (strokeWith(ctx, batch.style, batch.dash)) ctx.stroke(path);
  }
  for (const { node: n, marks, stats, W, H, cls, icon } of plans) {
    ctx.globalAlpha = (n.opacity ?? 1) * styles.read(`<g class="${cls}"><rect class="node-rect" data-read/></g>`).opacity;
    if (icon) ctx.drawImage(icon.bitmap, n.x + W / 2 - icon.side / 2, n.y + icon.top, icon.side, icon.side);
    for (const b of nodeBadges(W, H, marks)) badge(ctx, styles, cls, b, n.x, n.y);
    chips(ctx, styles, n.patterns, NODE_PATTERN_BY_KEY, n.x + W / 2, n.y + H + 22, cls, { minTop: n.y + nodeChipsMinTop(H, stats !== undefined) });
    for (const b of labBadges(W, H, stats, marks.live)) badge(ctx, styles, cls, b, n.x, n.y);
  }
  ctx.globalAlpha = 1;
}

/**
 * Draws the scene onto the surface, which covers `win` at `scale` pixels per canvas unit: all of it, or
 * only the given pixel rectangles (the strips a pan uncovered), which are cleared and drawn again with
 * the items `meets` finds there. A whole picture whose nodes need a shadow or icon picture still loading
 * is left clear, to be drawn once with them when the surface's `ready` is called (drawn without them
 * first, a large design's picture took the page twice); false then.
 */
export function drawFarPicture(
  ctx: CanvasRenderingContext2D,
  scene: FarScene,
  s: FarSurface,
  only?: { rects: { x: number; y: number; w: number; h: number }[]; meets: (scene: FarScene, area: Rect[]) => FarScene },
): boolean {
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  let drawn = scene;
  if (only) {
    ctx.save();
    ctx.beginPath();
    for (const r of only.rects) {
      ctx.rect(r.x, r.y, r.w, r.h);
      ctx.clearRect(r.x, r.y, r.w, r.h);
    }
    ctx.clip();
    drawn = only.meets(
      scene,
      only.rects.map((r) => ({ x: s.win.x + r.x / s.scale, y: s.win.y + r.y / s.scale, w: r.w / s.scale, h: r.h / s.scale })),
    );
  } else ctx.clearRect(0, 0, ctx.canvas.width, ctx.canvas.height);
  const nodes = planNodes(drawn.nodes, s);
  if (nodes.loading && !only) return false;
  ctx.setTransform(s.scale, 0, 0, s.scale, -s.win.x * s.scale, -s.win.y * s.scale);
  ctx.lineCap = 'butt';
  ctx.lineJoin = 'miter';
  drawEdges(ctx, drawn.edges, s.styles);
  drawTexts(ctx, drawn.texts, s.styles);
  drawNodes(ctx, nodes.plans, s);
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  if (only) ctx.restore();
  return true;
}
