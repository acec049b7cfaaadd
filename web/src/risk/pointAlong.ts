import type { Point } from '@vantrel/document';

/** The point at `fraction` of a polyline's length; the first point (or the origin) for fewer than two. */
export function pointAlong(points: readonly Point[], fraction: number): Point {
  if (points.length < 2) return points[0] ?? { x: 0, y: 0 };
  let total = 0;
  for (let i = 1; i < points.length; i++) total += Math.hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
  let rest = fraction * total;
  for (let i = 1; i < points.length; i++) {
    const a = points[i - 1];
    const b = points[i];
    const len = Math.hypot(b.x - a.x, b.y - a.y);
    if (len >= rest || i === points.length - 1) {
      if (len === 0) return a;
      const t = rest / len;
      return { x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t };
    }
    rest -= len;
  }
  return points[points.length - 1];
}
