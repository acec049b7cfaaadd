/**
 * Which items the canvas mounts: those whose drawn extent meets a window around the visible part of
 * the canvas. Every extent here errs on the large side (badges, chips, labels, handles and strokes
 * included), so an item that shows any pixel on screen is always mounted.
 */
import type { Box, Edge, Node, Text } from '@vantrel/document';
import { anchorPoint, edgeBends, nodeHeight, nodeWidth, type Placed } from '../../geometry';
import type { Rect } from '../marqueeSelection';
import type { ViewTransform } from '../../store/uiTypes';
import { edgeLabelBox } from '../views/itemLayout';

/** Strokes, glows, handles and port rings reach this far outside an item's own rectangle. */
const SLACK = 24;
/** Half the widest centred decoration under a node: a chip row (230) or the live pill (124). */
const NODE_DECOR_HALF_W = 115 + SLACK;
/** One row of pattern chips and its gap. */
const CHIP_ROW = 24;
/** Control handles of a curve without bends stand at most this far off its ends. */
const CURVE_REACH = 160;
/** The stub an orthogonal route leaves its sides with. */
const STUB = 24;
/**
 * The window reaches this share of the visible width and height beyond each side. Every mounted item is
 * walked again whenever the picture changes, so the margin is kept narrow: a pan's next window is
 * mounted ahead of it (`windowStep`) rather than held in a wide margin.
 */
const WINDOW_MARGIN = 0.15;
/** A window more than this many times the visible area is replaced by a tighter one. */
const MAX_LOOSENESS = 16;
/**
 * Of the margins a pan's new window leaves, this share moves ahead of the pan; what stays behind still
 * lets a small turn back mount nothing.
 */
const PAN_LEAD = 0.6;
/**
 * A pan that comes within this share of the visible side of the edge it moves towards has its next
 * window mounted ahead, in the background, while a tenth of the visible side is still to go.
 */
const AHEAD_GUARD = 0.12;

/** The canvas rectangle shown by a viewport of the given size in pixels under a view transform. */
export function visibleRect(view: ViewTransform, width: number, height: number): Rect {
  return { x: -view.x / view.z, y: -view.y / view.z, w: width / view.z, h: height / view.z };
}

/** The visible rectangle grown by the margin on each side. */
export function cullWindow(visible: Rect): Rect {
  const mx = visible.w * WINDOW_MARGIN;
  const my = visible.h * WINDOW_MARGIN;
  return { x: visible.x - mx, y: visible.y - my, w: visible.w + 2 * mx, h: visible.h + 2 * my };
}

/** The visible rectangle each window was made for, which tells the way the view has moved since. */
const madeFor = new WeakMap<Rect, Rect>();

/**
 * The window to keep for a new visible rectangle: the current one while it still holds the visible
 * part and is not far larger than it, so small pans and zooms mount nothing new. A pan that leaves the
 * window (the visible rectangle moved at the same size) gets one reaching further the way it moved.
 */
export function nextWindow(current: Rect | null, visible: Rect): Rect {
  if (current && contains(current, visible) && current.w * current.h <= MAX_LOOSENESS * visible.w * visible.h) return current;
  return windowFor(current, visible);
}

/** The window around the visible rectangle, leading the way the view has moved since `current` was made. */
function windowFor(current: Rect | null, visible: Rect): Rect {
  let win = cullWindow(visible);
  const from = current && madeFor.get(current);
  if (from && from.w === visible.w && from.h === visible.h) {
    const lead = (moved: number, margin: number) => Math.sign(moved) * margin * PAN_LEAD;
    win = { ...win, x: win.x + lead(visible.x - from.x, visible.w * WINDOW_MARGIN), y: win.y + lead(visible.y - from.y, visible.h * WINDOW_MARGIN) };
  }
  madeFor.set(win, visible);
  return win;
}

/**
 * What a new visible rectangle asks of the mounted window: nothing; a new window `now`, as the view has
 * left the current one or shrunk far inside it (`nextWindow`); or, while a pan goes on inside it and
 * nears the edge it moves towards, the next window `ahead`, which can be mounted in the background
 * while the items already mounted still cover the view. A zoom inside the window asks nothing.
 */
export type WindowStep = { kind: 'keep' } | { kind: 'now' | 'ahead'; win: Rect };

export function windowStep(current: Rect | null, visible: Rect): WindowStep {
  const next = nextWindow(current, visible);
  if (next !== current || !current) return { kind: 'now', win: next };
  const from = madeFor.get(current);
  if (!from || from.w !== visible.w || from.h !== visible.h) return { kind: 'keep' };
  const gx = visible.w * AHEAD_GUARD;
  const gy = visible.h * AHEAD_GUARD;
  const dx = visible.x - from.x;
  const dy = visible.y - from.y;
  const near =
    (dx > 0 && current.x + current.w - (visible.x + visible.w) < gx) ||
    (dx < 0 && visible.x - current.x < gx) ||
    (dy > 0 && current.y + current.h - (visible.y + visible.h) < gy) ||
    (dy < 0 && visible.y - current.y < gy);
  return near ? { kind: 'ahead', win: windowFor(current, visible) } : { kind: 'keep' };
}

export function contains(outer: Rect, inner: Rect): boolean {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h;
}

/** Whether two rectangles share any point (touching counts: culling must never drop a visible edge). */
export function meets(a: Rect, b: Rect): boolean {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

export function nodeExtent(n: Node): Rect {
  const w = nodeWidth(n);
  const h = nodeHeight(n);
  const halfW = Math.max(w / 2 + SLACK, NODE_DECOR_HALF_W);
  const below = SLACK + CHIP_ROW * (1 + (n.patterns?.length ?? 0));
  return { x: n.x + w / 2 - halfW, y: n.y - SLACK, w: 2 * halfW, h: h + SLACK + below };
}

export function boxExtent(b: Box): Rect {
  // A collapsed card is 150 × 100 with its shadow 6 up and right.
  const w = b.collapsed ? 156 : b.w;
  const h = b.collapsed ? 106 : b.h;
  return { x: b.x - SLACK, y: b.y - 6 - SLACK, w: w + 2 * SLACK, h: h + 2 * SLACK };
}

export function textExtent(t: Text): Rect {
  const size = t.size ?? 13;
  const lines = t.text.split('\n');
  const longest = Math.max(1, ...lines.map((l) => l.length));
  // A glyph is rarely wider than the font size; the frame of a selected note adds 12.
  return { x: t.x - SLACK, y: t.y - size - SLACK, w: longest * size * 1.25 + 2 * SLACK, h: lines.length * (size + 4) + size + 2 * SLACK };
}

/**
 * An edge's extent between its drawn ends: the hull of its path's anchors, bends and control points,
 * joined with the same hull moved by the label offset, grown by the label box and the chip rows.
 */
export function edgeExtent(e: Edge, from: Placed, to: Placed, fromSide: string = e.fromSide, toSide: string = e.toSide): Rect {
  const a = anchorPoint(from, fromSide, e.fromPos ?? 0.5);
  const c = anchorPoint(to, toSide, e.toPos ?? 0.5);
  const bends = edgeBends(e);
  let minX = Math.min(a.x, c.x);
  let minY = Math.min(a.y, c.y);
  let maxX = Math.max(a.x, c.x);
  let maxY = Math.max(a.y, c.y);
  const add = (x: number, y: number) => {
    if (x < minX) minX = x;
    if (y < minY) minY = y;
    if (x > maxX) maxX = x;
    if (y > maxY) maxY = y;
  };
  for (const b of bends) add(b.x, b.y);
  let reach: number;
  if (e.curve === 'curved') {
    if (bends.length === 0) reach = CURVE_REACH;
    else if (bends.length === 1) {
      add(2 * bends[0].x - (a.x + c.x) / 2, 2 * bends[0].y - (a.y + c.y) / 2);
      reach = 0;
    } else reach = Math.max(maxX - minX, maxY - minY) / 3;
  } else reach = e.curve === 'straight' ? 0 : STUB;
  const label = e.label ? edgeLabelBox(e.label) : null;
  const chips = e.patterns?.length ?? 0;
  const decorW = Math.max(label ? label.w / 2 : 0, chips > 0 ? NODE_DECOR_HALF_W : 0);
  const decorH = (label ? label.h / 2 : 0) + (chips > 0 ? CHIP_ROW * (1 + chips) : 0);
  // The label point lies on the path; chips stay at it, the label box moves by the offset.
  const off = e.labelOffset ?? { x: 0, y: 0 };
  const gx = reach + decorW + SLACK;
  const gy = reach + decorH + SLACK;
  const x0 = Math.min(minX, minX + off.x) - gx;
  const y0 = Math.min(minY, minY + off.y) - gy;
  const x1 = Math.max(maxX, maxX + off.x) + gx;
  const y1 = Math.max(maxY, maxY + off.y) + gy;
  return { x: x0, y: y0, w: x1 - x0, h: y1 - y0 };
}
