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
import { castShadow, shadowPad, type ShadowSpec } from '../views/nodeShadow';
import { iconBitmap } from './farIcons';
import type { NodeStamps, StampLook } from './nodeStamps';
import { atlasCanvas } from './pictureCanvases';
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
  /** The theme's node shadow, or null when it has none. */
  shadow: ShadowSpec | null;
  /** The stamps of the nodes' looks at this scale. */
  stamps: NodeStamps;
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

/** One look of node: its stamp's drawing, and whether its icon has loaded or failed to (a look still waiting is not stamped). */
interface NodeLook extends StampLook {
  complete: boolean;
  /** The opacity its icon, pills and chips are drawn at. */
  inkAlpha: number;
}

interface NodePlan extends FarNode {
  W: number;
  H: number;
  cls: string;
  look: NodeLook;
}

function unite(a: Rect, b: Rect): Rect {
  const x = Math.min(a.x, b.x);
  const y = Math.min(a.y, b.y);
  return { x, y, w: Math.max(a.x + a.w, b.x + b.w) - x, h: Math.max(a.y + a.h, b.y + b.h) - y };
}

/** The look of a W × H node of a class and type with its pills: shadow, body, icon and pills as its view draws them. */
function nodeLook(key: string, f: FarNode, W: number, H: number, cls: string, markup: string, own: string | undefined, badges: Badge[], s: FarSurface): NodeLook {
  const { node: n, marks } = f;
  const { styles, scale } = s;
  const body = styles.read(markup);
  const alpha = (n.opacity ?? 1) * body.opacity;
  const inkAlpha = (n.opacity ?? 1) * styles.read(`<g class="${cls}"><rect class="node-rect" data-read/></g>`).opacity;
  const dash = n.style === 'dashed' ? [7, 5] : body.dash;
  const shadow = marks.selected ? null : s.shadow;
  const edge = Math.max(2, body.strokeWidth);
  let bounds: Rect = { x: -edge, y: -edge, w: W + 2 * edge, h: H + 2 * edge };
  if (shadow) {
    const pad = shadowPad(shadow);
    bounds = unite(bounds, { x: -pad, y: -pad, w: W + 2 * pad, h: H + 2 * pad });
  }
  for (const b of badges) bounds = unite(bounds, { x: b.x - edge, y: b.y - edge, w: b.width + 2 * edge, h: b.height + 2 * edge });
  let icon: { bitmap: CanvasImageSource; side: number; top: number } | null = null;
  let loading = false;
  const art = ICON_BY_KEY[n.type] ?? ICON_BY_KEY.server;
  if (art) {
    const layout = nodeLayout(n.label, W, H);
    const ink = styles.read(`<g class="${cls}"><g class="node-icon" data-read${attr('style', own && `stroke:${own}`)}/></g>`).stroke;
    const side = 24 * layout.iconScale;
    const bitmap = iconBitmap(art, ink, side * scale, s.ready);
    if (bitmap === 'loading') loading = true;
    else if (bitmap) icon = { bitmap, side, top: layout.iconTop };
  }
  const gradA = styles.read('<linearGradient><stop class="node-grad-a" data-read/></linearGradient>').fill;
  const gradB = styles.read('<linearGradient><stop class="node-grad-b" data-read/></linearGradient>').fill;
  const paint = (ctx: CanvasRenderingContext2D) => {
    ctx.globalAlpha = alpha;
    if (shadow) castShadow(ctx, 0, 0, W, H, shadow, scale, bounds.w + 100);
    const gradient = ctx.createLinearGradient(0, 0, 0, H);
    gradient.addColorStop(0, gradA);
    gradient.addColorStop(1, gradB);
    ctx.beginPath();
    ctx.roundRect(0, 0, W, H, 13);
    ctx.fillStyle = gradient;
    ctx.fill();
    if (strokeWith(ctx, body, dash)) ctx.stroke();
    ctx.globalAlpha = inkAlpha;
    if (icon) ctx.drawImage(icon.bitmap, W / 2 - icon.side / 2, icon.top, icon.side, icon.side);
    for (const b of badges) badge(ctx, styles, cls, b, 0, 0);
  };
  return { key, bounds, paint, complete: !loading, inkAlpha };
}

/** The nodes' plans, one look shared by the nodes that draw the same, and whether an icon is still loading. */
function planNodes(nodes: FarNode[], s: FarSurface): { plans: NodePlan[]; looks: NodeLook[]; loading: boolean } {
  const looks = new Map<string, NodeLook>();
  const plans = nodes.map((f): NodePlan => {
    const { node: n, marks } = f;
    const W = nodeWidth(n);
    const H = nodeHeight(n);
    const cls = nodeClassName(marks);
    const own = n.color && !marks.selected ? objColour(n.color) : undefined;
    const markup = `<g class="${cls}"><rect class="node-rect" data-read${attr('style', own && `stroke:${own}`)}${attr('stroke-dasharray', n.style === 'dashed' ? '7 5' : undefined)}/></g>`;
    const badges = nodeBadges(W, H, marks);
    const key = `${markup}|${n.opacity ?? 1}|${W}|${H}|${n.type}|${badges.map((b) => b.className).join(',')}`;
    let look = looks.get(key);
    if (!look) {
      look = nodeLook(key, f, W, H, cls, markup, own, badges, s);
      looks.set(key, look);
    }
    return { ...f, W, H, cls, look };
  });
  const all = [...looks.values()];
  return { plans, looks: all, loading: all.some((l) => !l.complete) };
}

/**
 * Nodes in drawing order, each a copy of its look's stamp placed on the device pixel nearest its top left
 * (a look the atlas cannot hold, or whose icon is loading, is drawn in place), then chips and lab badges,
 * which differ from node to node, over them under the surface's transform.
 */
function drawNodes(ctx: CanvasRenderingContext2D, plans: NodePlan[], looks: NodeLook[], s: FarSurface): void {
  const { styles, scale: d } = s;
  s.stamps.prepare(
    looks.filter((l) => l.complete),
    d,
  );
  const atlas = atlasCanvas();
  const ox = -s.win.x * d;
  const oy = -s.win.y * d;
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalAlpha = 1;
  for (const { node: n, look } of plans) {
    const stamp = look.complete ? s.stamps.stamp(look.key) : null;
    if (stamp) {
      const x = Math.round(n.x * d + ox) + stamp.ox;
      const y = Math.round(n.y * d + oy) + stamp.oy;
      ctx.drawImage(atlas, stamp.sx, stamp.sy, stamp.w, stamp.h, x, y, stamp.w, stamp.h);
      continue;
    }
    ctx.save();
    ctx.setTransform(d, 0, 0, d, n.x * d + ox, n.y * d + oy);
    const b = look.bounds;
    ctx.beginPath();
    ctx.rect(b.x, b.y, b.w, b.h);
    ctx.clip();
    look.paint(ctx);
    ctx.restore();
  }
  ctx.setTransform(d, 0, 0, d, ox, oy);
  for (const { node: n, marks, stats, W, H, cls, look } of plans) {
    if (!n.patterns && !stats) continue;
    ctx.globalAlpha = look.inkAlpha;
    chips(ctx, styles, n.patterns, NODE_PATTERN_BY_KEY, n.x + W / 2, n.y + H + 22, cls, { minTop: n.y + nodeChipsMinTop(H, stats !== undefined) });
    for (const b of labBadges(W, H, stats, marks.live)) badge(ctx, styles, cls, b, n.x, n.y);
  }
  ctx.globalAlpha = 1;
}

/**
 * Draws the scene onto the surface, which covers `win` at `scale` pixels per canvas unit: all of it, or
 * only the given pixel rectangles (the strips a pan uncovered), which are cleared and drawn again with
 * the items `meets` finds there. A whole picture whose nodes need an icon's artwork still loading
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
  drawNodes(ctx, nodes.plans, nodes.looks, s);
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  if (only) ctx.restore();
  return true;
}
