/** How the canvas, the label editor and export turn an edge into drawn path data and a label point. */
import { curvedPath, edgeBends, orthogonalRoute, straightPath, type PathShape } from './edgeRoutes';
import type { Placed, Point } from './nodeGeometry';
import { polylineMidpoint, roundedPath, trimEnd } from './pathText';

export interface EdgeLike {
  fromSide: string;
  toSide: string;
  fromPos?: number;
  toPos?: number;
  curve?: string;
  points?: Point[];
  via?: Point;
}

/**
 * The drawn shape of an edge between two end records; `fromSide`/`toSide` override the stored sides
 * (a collapsed box's card recomputes its side).
 */
export function edgeShape(
  e: EdgeLike,
  from: Placed,
  to: Placed,
  fromSide: string = e.fromSide,
  toSide: string = e.toSide,
): PathShape {
  const bends = edgeBends(e);
  if (e.curve === 'curved') return curvedPath(from, fromSide, to, toSide, bends, e.fromPos, e.toPos);
  if (e.curve === 'straight') return straightPath(from, fromSide, to, toSide, bends, e.fromPos, e.toPos);
  const route = orthogonalRoute(from, fromSide, to, toSide, bends, e.fromPos, e.toPos);
  return { d: roundedPath(trimEnd(route)), mid: polylineMidpoint(route) };
}
