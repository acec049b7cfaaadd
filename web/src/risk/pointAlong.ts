import type { Point } from '@vantrel/document';

// Math.hypot is several times slower than this in V8, and the dots call it per dot per frame.
const dist = (a: Point, b: Point) => Math.sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));

/** The point at `fraction` of a polyline's length; the first point (or the origin) for fewer than two. */
export function pointAlong(points: readonly Point[], fraction: number): Point {
  const xy: number[] = [];
  new RouteWalk(points).at(fraction, xy);
  return { x: xy[0], y: xy[1] };
}

/**
 * `pointAlong` for many fractions of one route: the segment lengths are measured once, and each
 * point is appended to `out` as an x, y pair instead of allocating a Point.
 */
export class RouteWalk {
  private readonly lens: number[] = [];
  private total = 0;
  /** The route's bounding box, so that a caller can skip routes out of sight. */
  readonly minX: number = Infinity;
  readonly minY: number = Infinity;
  readonly maxX: number = -Infinity;
  readonly maxY: number = -Infinity;

  constructor(private readonly points: readonly Point[]) {
    for (let i = 0; i < points.length; i++) {
      const p = points[i];
      this.minX = Math.min(this.minX, p.x);
      this.minY = Math.min(this.minY, p.y);
      this.maxX = Math.max(this.maxX, p.x);
      this.maxY = Math.max(this.maxY, p.y);
      if (i === 0) continue;
      const len = dist(points[i - 1], p);
      this.lens.push(len);
      this.total += len;
    }
  }

  at(fraction: number, out: number[]): void {
    const pts = this.points;
    if (pts.length < 2) {
      out.push(pts[0]?.x ?? 0, pts[0]?.y ?? 0);
      return;
    }
    let rest = fraction * this.total;
    for (let i = 1; i < pts.length; i++) {
      const len = this.lens[i - 1];
      if (len >= rest || i === pts.length - 1) {
        const a = pts[i - 1];
        const t = len === 0 ? 0 : rest / len;
        out.push(a.x + (pts[i].x - a.x) * t, a.y + (pts[i].y - a.y) * t);
        return;
      }
      rest -= len;
    }
  }
}
