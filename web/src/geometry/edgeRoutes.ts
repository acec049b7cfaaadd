/** The three edge shapes: the orthogonal route and the curved and straight paths, with label points. */
import { anchorPoint, isHorizontalSide, offsetFromSide, stepToward, type Placed, type Point } from './nodeGeometry';
import { fmtPoint } from './pathText';

const STUB = 24;
const ARROW_ROOM = 4;

export interface PathShape {
  d: string;
  mid: Point;
}

/** An edge's bends: `points` wins over `via`. */
export function edgeBends(e: { points?: Point[]; via?: Point }): Point[] {
  if (e.points) return e.points;
  return e.via ? [e.via] : [];
}

/** A shape between two records' sides through the bends; an end's position along its side is 0.5 unless given. */
type EdgeRoute<T> = (
  from: Placed,
  fromSide: string,
  to: Placed,
  toSide: string,
  bends?: readonly Point[],
  fromPos?: number,
  toPos?: number,
) => T;

/** Makes a route from one drawn between the two ends' anchor points. */
function betweenAnchors<T>(draw: (a: Point, c: Point, bends: readonly Point[], fromSide: string, toSide: string) => T): EdgeRoute<T> {
  return (from, fromSide, to, toSide, bends = [], fromPos, toPos) =>
    draw(anchorPoint(from, fromSide, fromPos ?? 0.5), anchorPoint(to, toSide, toPos ?? 0.5), bends, fromSide, toSide);
}

export const orthogonalRoute = betweenAnchors<Point[]>((a, c, bends, fromSide, toSide) => {
  const u = offsetFromSide(a, fromSide, STUB);
  const d = offsetFromSide(c, toSide, STUB);
  const hStart = isHorizontalSide(fromSide);
  const hEnd = isHorizontalSide(toSide);
  const out: Point[] = [a, u];
  if (bends.length > 0) {
    const first = bends[0];
    out.push(hStart ? { x: first.x, y: u.y } : { x: u.x, y: first.y }, first);
    for (let i = 1; i < bends.length; i++) {
      out.push({ x: bends[i].x, y: bends[i - 1].y }, bends[i]);
    }
    const last = bends[bends.length - 1];
    out.push(hEnd ? { x: last.x, y: d.y } : { x: d.x, y: last.y });
  } else if (hStart && hEnd) {
    const m = (u.x + d.x) / 2;
    out.push({ x: m, y: u.y }, { x: m, y: d.y });
  } else if (!hStart && !hEnd) {
    const m = (u.y + d.y) / 2;
    out.push({ x: u.x, y: m }, { x: d.x, y: m });
  } else if (hStart) {
    out.push({ x: d.x, y: u.y });
  } else {
    out.push({ x: u.x, y: d.y });
  }
  out.push(d, c);
  return out;
});

export const curvedPath = betweenAnchors<PathShape>((a, c, bends, fromSide, toSide) => {
  if (bends.length === 1) {
    const g = bends[0];
    // Control point chosen so a curve from a to c would pass through g at its middle.
    const m = { x: 2 * g.x - (a.x + c.x) / 2, y: 2 * g.y - (a.y + c.y) / 2 };
    const e = stepToward(c, m, ARROW_ROOM);
    return { d: `M${fmtPoint(a)} Q${fmtPoint(m)} ${fmtPoint(e)}`, mid: g };
  }
  if (bends.length >= 2) {
    const e = stepToward(c, bends[bends.length - 1], ARROW_ROOM);
    const pts = [a, ...bends, e];
    const k = pts.length - 1;
    const at = (i: number) => pts[Math.max(0, Math.min(k, i))];
    let d = `M${fmtPoint(a)}`;
    for (let i = 0; i < k; i++) {
      const p0 = at(i - 1);
      const p1 = at(i);
      const p2 = at(i + 1);
      const p3 = at(i + 2);
      const c1 = { x: p1.x + (p2.x - p0.x) / 6, y: p1.y + (p2.y - p0.y) / 6 };
      const c2 = { x: p2.x - (p3.x - p1.x) / 6, y: p2.y - (p3.y - p1.y) / 6 };
      d += ` C${fmtPoint(c1)} ${fmtPoint(c2)} ${fmtPoint(p2)}`;
    }
    return { d, mid: bends[Math.floor((bends.length - 1) / 2)] };
  }
  const k = Math.min(160, Math.max(48, Math.hypot(c.x - a.x, c.y - a.y) / 2));
  const h1 = offsetFromSide(a, fromSide, k);
  const h2 = offsetFromSide(c, toSide, k);
  const e = stepToward(c, h2, ARROW_ROOM);
  return {
    d: `M${fmtPoint(a)} C${fmtPoint(h1)} ${fmtPoint(h2)} ${fmtPoint(e)}`,
    mid: { x: (a.x + 3 * h1.x + 3 * h2.x + e.x) / 8, y: (a.y + 3 * h1.y + 3 * h2.y + e.y) / 8 },
  };
});

export const straightPath = betweenAnchors<PathShape>((a, c, bends) => {
  if (bends.length > 0) {
    const e = stepToward(c, bends[bends.length - 1], ARROW_ROOM);
    let d = `M${fmtPoint(a)}`;
    for (const b of bends) d += ` L${fmtPoint(b)}`;
    d += ` L${fmtPoint(e)}`;
    return { d, mid: bends[Math.floor((bends.length - 1) / 2)] };
  }
  const e = stepToward(c, a, ARROW_ROOM);
  return { d: `M${fmtPoint(a)} L${fmtPoint(e)}`, mid: { x: (a.x + e.x) / 2, y: (a.y + e.y) / 2 } };
});
