/** Node sizes, the snapping grid and the points where edges attach to a node's sides. */

export interface Point {
  x: number;
  y: number;
}

/** Any record placed on the canvas: a node, or a collapsed box's card (x and y only). */
export interface Placed {
  x: number;
  y: number;
  w?: number;
  h?: number;
}

export type SideName = 'top' | 'right' | 'bottom' | 'left';

export const NODE_W = 150;
export const NODE_H = 100;
export const GRID_SIZE = 8;

/** How far a node can be resized, by the corner handle or the inspector's size fields. */
export const NODE_MIN_W = 48;
export const NODE_MAX_W = 480;
export const NODE_MIN_H = 40;
export const NODE_MAX_H = 340;
export const NODE_W_RANGE = { min: NODE_MIN_W, max: NODE_MAX_W } as const;
export const NODE_H_RANGE = { min: NODE_MIN_H, max: NODE_MAX_H } as const;

/** Nearest grid multiple; halves round toward +∞ (Math.round does exactly that). */
export function snapToGrid(v: number): number {
  return Math.round(v / GRID_SIZE) * GRID_SIZE;
}

export function nodeWidth(n: Placed): number {
  return n.w ?? NODE_W;
}

export function nodeHeight(n: Placed): number {
  return n.h ?? NODE_H;
}

export function nodeCentre(n: Placed): Point {
  return { x: n.x + nodeWidth(n) / 2, y: n.y + nodeHeight(n) / 2 };
}

export function isHorizontalSide(side: string): boolean {
  return side === 'left' || side === 'right';
}

/** The point at fraction f along a side; unknown sides count as "right". */
export function anchorPoint(n: Placed, side: string, f = 0.5): Point {
  const w = nodeWidth(n);
  const h = nodeHeight(n);
  switch (side) {
    case 'top':
      return { x: n.x + w * f, y: n.y };
    case 'bottom':
      return { x: n.x + w * f, y: n.y + h };
    case 'left':
      return { x: n.x, y: n.y + h * f };
    default:
      return { x: n.x + w, y: n.y + h * f };
  }
}

/** Fraction of p along a side, kept off the corners. */
export function anchorFraction(n: Placed, side: string, p: Point): number {
  const f = side === 'top' || side === 'bottom' ? (p.x - n.x) / nodeWidth(n) : (p.y - n.y) / nodeHeight(n);
  return Math.min(0.92, Math.max(0.08, f));
}

export function offsetFromSide(p: Point, side: string, n: number): Point {
  switch (side) {
    case 'top':
      return { x: p.x, y: p.y - n };
    case 'bottom':
      return { x: p.x, y: p.y + n };
    case 'left':
      return { x: p.x - n, y: p.y };
    default:
      return { x: p.x + n, y: p.y };
  }
}

export function stepToward(a: Point, b: Point, n: number): Point {
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  const dist = Math.hypot(dx, dy);
  if (dist < 0.01) return a;
  return { x: a.x + (dx * n) / dist, y: a.y + (dy * n) / dist };
}

/** Offsets are normalised by the node's size so a wide node still offers top and bottom. */
export function nearestSide(n: Placed, p: Point): SideName {
  const w = nodeWidth(n);
  const h = nodeHeight(n);
  const rx = (p.x - (n.x + w / 2)) / w;
  const ry = (p.y - (n.y + h / 2)) / h;
  if (Math.abs(rx) > Math.abs(ry)) return rx > 0 ? 'right' : 'left';
  return ry > 0 ? 'bottom' : 'top';
}
