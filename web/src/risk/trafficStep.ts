// One frame of the traffic dots: pure, so the spawn cap and the frame cap can be checked without a
// display. The layer keeps the state between frames and draws the dots.
import { mapKeys, type Document, type Edge, type Node } from '@vantrel/document';
import { edgeBends, orthogonalRoute } from '../geometry';
import type { LabNodeStats } from '../store/useUi';
import { RouteWalk } from './pointAlong';

export const TOKEN_TRANSIT_MS = 850;
export const TOKEN_RATE_CAP = 14;
export const MAX_FRAME_MS = 100;

export interface TrafficState {
  /** Per edge id, each dot's progress from 0 to 1. */
  dots: Map<string, number[]>;
  /** Per edge id, the fractional spawn accumulator; kept across activations. */
  spawn: Map<string, number>;
  /** Per edge id, its measured route, for as long as the edge and its two nodes keep their records. */
  routes: Map<string, { e: Edge; from: Node; to: Node; walk: RouteWalk }>;
  /** How many dots the last frame moved, in sight or not. */
  moved: number;
}

/** A rectangle in canvas units: dots on routes that miss it move but get no position. */
export interface SightRect {
  x0: number;
  y0: number;
  x1: number;
  y1: number;
}

export const newTraffic = (): TrafficState => ({ dots: new Map(), spawn: new Map(), routes: new Map(), moved: 0 });

/** The edge's orthogonal route, measured; the document is copy-on-write, so unchanged records mean an unchanged route. */
function routeOf(state: TrafficState, id: string, e: Edge, from: Node, to: Node): RouteWalk {
  const known = state.routes.get(id);
  if (known && known.e === e && known.from === from && known.to === to) return known.walk;
  const walk = new RouteWalk(orthogonalRoute(from, e.fromSide, to, e.toSide, edgeBends(e), e.fromPos, e.toPos));
  state.routes.set(id, { e, from, to, walk });
  return walk;
}

/**
 * Advances every edge's dots by one frame of `dtMs` (at most 100 ms, so a stalled tab does not
 * jump) and writes the frame's dot centres into `out` as x, y pairs, which it returns; with `sight`,
 * only those of routes that cross it. An edge spawns at its source's rate, capped at 14 a second and
 * one per frame; an edge whose source is down carries nothing.
 */
export function stepTraffic(
  state: TrafficState,
  doc: Document,
  stats: ReadonlyMap<string, LabNodeStats>,
  rates: ReadonlyMap<string, number>,
  dtMs: number,
  out: number[] = [],
  sight?: SightRect,
): number[] {
  const dt = Math.min(Math.max(dtMs, 0), MAX_FRAME_MS);
  const step = dt / TOKEN_TRANSIT_MS;
  out.length = 0;
  state.moved = 0;
  for (const id of mapKeys(doc.edges)) {
    const e = doc.edges[id];
    const from = Object.hasOwn(doc.nodes, e.from) ? doc.nodes[e.from] : undefined;
    const to = Object.hasOwn(doc.nodes, e.to) ? doc.nodes[e.to] : undefined;
    if (!from || !to) continue;
    if (stats.get(e.from)?.up === false) {
      state.dots.delete(id);
      continue;
    }
    const rate = Math.min(rates.get(e.from) ?? 0, TOKEN_RATE_CAP);
    let acc = (state.spawn.get(id) ?? 0) + (rate * dt) / 1000;
    let dots = state.dots.get(id);
    if (acc >= 1) {
      (dots ??= []).push(0);
      acc -= Math.floor(acc);
    }
    state.spawn.set(id, acc);
    if (!dots || dots.length === 0) {
      state.dots.delete(id);
      continue;
    }
    const walk = routeOf(state, id, e, from, to);
    const seen = !sight || (walk.maxX >= sight.x0 && walk.minX <= sight.x1 && walk.maxY >= sight.y0 && walk.minY <= sight.y1);
    let kept = 0;
    for (let i = 0; i < dots.length; i++) {
      const q = dots[i] + step;
      if (q >= 1) continue;
      dots[kept++] = q;
      if (seen) walk.at(q, out);
    }
    dots.length = kept;
    state.moved += kept;
    if (kept) state.dots.set(id, dots);
    else state.dots.delete(id);
  }
  return out;
}
