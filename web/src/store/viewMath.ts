import { mapValues, type Document, type Node } from '@vantrel/document';
import { contentExtent, nodeCentre, nodeHeight, nodeWidth } from '../geometry';
import type { ContextMenuState, ContextMenuTarget, ViewTransform } from './uiTypes';

export const ZOOM_MIN = 0.2;
export const ZOOM_MAX = 2.5;
export const FIT_ZOOM_MAX = 2;
const FIT_MARGIN = 90;
const MENU_W = 210;
const MENU_H = 290;
const MENU_MARGIN = 4;

export interface Size {
  width: number;
  height: number;
}

export interface Bounds {
  minX: number;
  minY: number;
  maxX: number;
  maxY: number;
}

const clamp = (v: number, a: number, b: number) => Math.max(a, Math.min(b, v));

/** Keeps the canvas point under (px, py) in place while zooming by factor f. */
export function zoomAt(view: ViewTransform, px: number, py: number, f: number): ViewTransform {
  const z = clamp(view.z * f, ZOOM_MIN, ZOOM_MAX);
  return { x: px - ((px - view.x) / view.z) * z, y: py - ((py - view.y) / view.z) * z, z };
}

/** Zooms to a level about the viewport's centre, (400, 300) without a viewport. */
export function zoomTo(view: ViewTransform, z: number, viewport: Size | null): ViewTransform {
  const cx = viewport ? viewport.width / 2 : 400;
  const cy = viewport ? viewport.height / 2 : 300;
  return zoomAt(view, cx, cy, clamp(z, ZOOM_MIN, ZOOM_MAX) / view.z);
}

/** Bounding box of the nodes (notes and boxes do not count), or null without nodes. */
export function nodeBounds(doc: Document): Bounds | null {
  return boundsOf(mapValues(doc.nodes));
}

function boundsOf(nodes: readonly Node[]): Bounds | null {
  let b: Bounds | null = null;
  for (const n of nodes) {
    const x2 = n.x + nodeWidth(n);
    const y2 = n.y + nodeHeight(n);
    if (!b) b = { minX: n.x, minY: n.y, maxX: x2, maxY: y2 };
    else {
      b.minX = Math.min(b.minX, n.x);
      b.minY = Math.min(b.minY, n.y);
      b.maxX = Math.max(b.maxX, x2);
      b.maxY = Math.max(b.maxY, y2);
    }
  }
  return b;
}

/** Zoom 1 with the nodes' box centred; a 1000 × 700 viewport is assumed when there is none. */
export function centreAt100(doc: Document, viewport: Size | null): ViewTransform {
  const W = viewport?.width ?? 1000;
  const H = viewport?.height ?? 700;
  const b = nodeBounds(doc);
  if (!b) return { x: W / 2 - 300, y: H / 2 - 200, z: 1 };
  return { x: W / 2 - (b.minX + b.maxX) / 2, y: H / 2 - (b.minY + b.maxY) / 2, z: 1 };
}

/** The centre of the node nearest the middle of their bounding box `b`. */
function middleNode(nodes: readonly Node[], b: Bounds): { x: number; y: number } {
  const mx = (b.minX + b.maxX) / 2;
  const my = (b.minY + b.maxY) / 2;
  let best = nodes[0];
  let bestD = Infinity;
  for (const n of nodes) {
    const d = (n.x + nodeWidth(n) / 2 - mx) ** 2 + (n.y + nodeHeight(n) / 2 - my) ** 2;
    if (d < bestD) {
      bestD = d;
      best = n;
    }
  }
  return nodeCentre(best);
}

/**
 * Fits the content that image export crops to (nodes, boxes, notes) with a margin; null without any.
 * Content wider or taller than the viewport holds at the smallest zoom is not centred on that axis:
 * the middle of its extent may be empty canvas (a row of boxes far off, nodes at both ends), so the
 * node nearest the middle of the nodes goes to the viewport's centre there instead.
 */
export function fitTransform(doc: Document, viewport: Size): ViewTransform | null {
  // Two passes over the nodes, the most a large document can afford here: their box, then the middle one.
  const nodes: readonly Node[] = mapValues(doc.nodes);
  const nb = boundsOf(nodes);
  const others = contentExtent({ nodes: {}, boxes: doc.boxes, texts: doc.texts }, mapValues);
  const b = nb && others ? unite(nb, others) : (nb ?? others);
  if (!b) return null;
  const bw = b.maxX - b.minX;
  const bh = b.maxY - b.minY;
  const { width: W, height: H } = viewport;
  const z = clamp(Math.min(W / (bw + 2 * FIT_MARGIN), H / (bh + 2 * FIT_MARGIN)), ZOOM_MIN, FIT_ZOOM_MAX);
  let cx = (b.minX + b.maxX) / 2;
  let cy = (b.minY + b.maxY) / 2;
  const overX = bw * z > W;
  const overY = bh * z > H;
  const anchor = (overX || overY) && nb ? middleNode(nodes, nb) : null;
  if (anchor && overX) cx = anchor.x;
  if (anchor && overY) cy = anchor.y;
  return { x: W / 2 - cx * z, y: H / 2 - cy * z, z };
}

const unite = (a: Bounds, b: Bounds): Bounds => ({
  minX: Math.min(a.minX, b.minX),
  minY: Math.min(a.minY, b.minY),
  maxX: Math.max(a.maxX, b.maxX),
  maxY: Math.max(a.maxY, b.maxY),
});

/** Places the context menu at a pointer, kept inside the viewport. */
export function contextMenuAt(
  pointer: { clientX: number; clientY: number },
  viewport: { left: number; top: number; width: number; height: number },
  target: ContextMenuTarget,
): ContextMenuState {
  return {
    x: Math.max(MENU_MARGIN, Math.min(pointer.clientX - viewport.left, viewport.width - MENU_W)),
    y: Math.max(MENU_MARGIN, Math.min(pointer.clientY - viewport.top, viewport.height - MENU_H)),
    target,
  };
}
