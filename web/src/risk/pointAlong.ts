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

  constructor(private readonly points: readonly Point[]) {
    for (let i = 1; i < points.length; i++) {
      const len = dist(points[i - 1], points[i]);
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
