/** Where a press on a selected edge grabs an existing bend or inserts a new one. */
import { anchorPoint, snapToGrid, type Placed, type Point } from './nodeGeometry';

export const BEND_GRAB_RADIUS = 14;
/** Documents hold at most this many bend points per edge. */
export const MAX_BENDS = 12;

/** Index of the first bend within the grab radius of p, or -1. */
export function bendAt(bends: readonly Point[], p: Point): number {
  return bends.findIndex((b) => Math.hypot(b.x - p.x, b.y - p.y) <= BEND_GRAB_RADIUS);
}

function segmentDistance2(p: Point, a: Point, b: Point): number {
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  const len2 = dx * dx + dy * dy || 1;
  const t = Math.max(0, Math.min(1, ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2));
  const qx = a.x + dx * t - p.x;
  const qy = a.y + dy * t - p.y;
  return qx * qx + qy * qy;
}

/**
 * The bend list with p (snapped) inserted on the nearest straight segment of anchor → bends → anchor,
 * whatever shape the edge is drawn in; the first segment wins a tie.
 */
export function insertBend(
  from: Placed,
  fromSide: string,
  fromPos: number | undefined,
  to: Placed,
  toSide: string,
  toPos: number | undefined,
  bends: readonly Point[],
  p: Point,
): { points: Point[]; index: number } {
  const poly = [anchorPoint(from, fromSide, fromPos ?? 0.5), ...bends, anchorPoint(to, toSide, toPos ?? 0.5)];
  let best = 0;
  let bestD = Infinity;
  for (let i = 0; i < poly.length - 1; i++) {
    const d = segmentDistance2(p, poly[i], poly[i + 1]);
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  const points = bends.slice();
  points.splice(best, 0, { x: snapToGrid(p.x), y: snapToGrid(p.y) });
  return { points, index: best };
}
