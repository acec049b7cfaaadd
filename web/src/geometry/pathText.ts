/** Polyline helpers and SVG path text with rounded corners. */
import type { Point } from './nodeGeometry';

/** Shortest decimal that reads back as the same double; String() does exactly that. */
export function fmtPoint(p: Point): string {
  return `${p.x},${p.y}`;
}

export function roundedPath(pts: readonly Point[], radius = 8): string {
  if (pts.length < 2) return '';
  let d = `M${fmtPoint(pts[0])}`;
  for (let i = 1; i < pts.length - 1; i++) {
    const a = pts[i - 1];
    const p = pts[i];
    const b = pts[i + 1];
    const la = Math.hypot(p.x - a.x, p.y - a.y);
    const lb = Math.hypot(b.x - p.x, b.y - p.y);
    if (la < 0.01 || lb < 0.01) continue;
    const ra = Math.min(radius, la / 2);
    const rb = Math.min(radius, lb / 2);
    const before = { x: p.x + ((a.x - p.x) * ra) / la, y: p.y + ((a.y - p.y) * ra) / la };
    const after = { x: p.x + ((b.x - p.x) * rb) / lb, y: p.y + ((b.y - p.y) * rb) / lb };
    d += ` L${fmtPoint(before)} Q${fmtPoint(p)} ${fmtPoint(after)}`;
  }
  return `${d} L${fmtPoint(pts[pts.length - 1])}`;
}

/** Pulls the last point back n units so the end arrowhead has room. */
export function trimEnd(pts: Point[], n = 4): Point[] {
  if (pts.length < 2) return pts;
  const last = pts[pts.length - 1];
  const prev = pts[pts.length - 2];
  const len = Math.hypot(last.x - prev.x, last.y - prev.y);
  if (len <= n) return pts;
  const out = pts.slice(0, -1);
  out.push({ x: last.x - ((last.x - prev.x) * n) / len, y: last.y - ((last.y - prev.y) * n) / len });
  return out;
}

export function polylineMidpoint(pts: readonly Point[]): Point {
  if (pts.length === 0) return { x: 0, y: 0 };
  if (pts.length === 1) return pts[0];
  let total = 0;
  for (let i = 1; i < pts.length; i++) total += Math.hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
  let rest = total / 2;
  for (let i = 1; i < pts.length; i++) {
    const a = pts[i - 1];
    const b = pts[i];
    const len = Math.hypot(b.x - a.x, b.y - a.y);
    if (len >= rest || i === pts.length - 1) {
      if (len === 0) return a;
      const t = rest / len;
      return { x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t };
    }
    rest -= len;
  }
  return pts[pts.length - 1];
}
