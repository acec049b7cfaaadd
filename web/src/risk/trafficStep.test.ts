import { describe, expect, it } from 'vitest';
import { orthogonalRoute } from '../geometry';
import { edge, makeDoc, node } from '../store/testDoc';
import type { LabNodeStats } from '../store/useUi';
import { pointAlong } from './pointAlong';
import { newTraffic, stepTraffic, TOKEN_TRANSIT_MS } from './trafficStep';

const up = (n: string, isUp = true) => ({ node: n, up: isUp }) as LabNodeStats;
const doc = makeDoc({
  nodes: { a: node(0, 0), b: node(400, 0), c: node(0, 300) },
  edges: { ab: edge('a', 'b'), cb: edge('c', 'b', { curve: 'curved' }), dangling: edge('a', 'zz') },
});
const points = (xy: number[]) => Array.from({ length: xy.length / 2 }, (_, i) => ({ x: xy[2 * i], y: xy[2 * i + 1] }));

const byId = <T,>(o: Record<string, T>): Map<string, T> => new Map(Object.entries(o));

/** Runs `frames` frames of `dt` ms and returns the state and the last frame's dots. */
function run(frames: number, dt: number, rates: Record<string, number>, stats: Record<string, LabNodeStats> = {}) {
  const state = newTraffic();
  let xy: number[] = [];
  for (let i = 0; i < frames; i++) xy = stepTraffic(state, doc, byId(stats), byId(rates), dt);
  return { state, xy };
}

describe('stepTraffic', () => {
  it('spawns at most 14 dots a second on an edge whose source handles 30', () => {
    const state = newTraffic();
    const dt = 1000 / 60;
    let spawned = 0;
    for (let i = 0; i < 600; i++) {
      stepTraffic(state, doc, new Map(), byId({ a: 30 }), dt);
      // A dot spawned this frame has advanced by exactly one frame.
      spawned += (state.dots.get('ab') ?? []).filter((p) => p === dt / TOKEN_TRANSIT_MS).length;
    }
    expect(spawned).toBe(140); // 10 s at the cap
  });

  it('spawns at most one dot per edge per frame and counts a 250 ms gap as 100 ms', () => {
    const state = newTraffic();
    stepTraffic(state, doc, new Map(), byId({ a: 14 }), 250); // 14 × 0.1 = 1.4: one dot, 0.4 kept
    expect(state.dots.get('ab')).toEqual([100 / TOKEN_TRANSIT_MS]);
    expect(state.spawn.get('ab')).toBeCloseTo(0.4);
  });

  it('moves the dots along the orthogonal route, whatever the curve, and drops them at the end', () => {
    const state = newTraffic();
    stepTraffic(state, doc, new Map(), byId({ a: 14, c: 14 }), 100);
    const xy = stepTraffic(state, doc, new Map(), byId({ a: 14, c: 14 }), 100);
    const route = orthogonalRoute(doc.nodes.c, 'right', doc.nodes.b, 'left');
    expect(points(xy)).toContainEqual(pointAlong(route, 200 / TOKEN_TRANSIT_MS));
    for (let i = 0; i < 9; i++) stepTraffic(state, doc, new Map(), byId({}), 100);
    expect(state.dots.size).toBe(0);
  });

  it('carries nothing from a source that is down or has no rate, and keeps the other edges', () => {
    const { state, xy } = run(20, 100, { a: 14, c: 14 }, { a: up('a', false), c: up('c') });
    expect(state.dots.has('ab')).toBe(false);
    expect(xy.length).toBe(2 * state.dots.get('cb')!.length);
    expect(xy.length).toBeGreaterThan(0);
    expect(run(20, 100, {}).xy).toEqual([]);
  });

  it('moves the dots of routes out of sight without placing them', () => {
    const state = newTraffic();
    const rates = byId({ a: 14, c: 14 });
    stepTraffic(state, doc, new Map(), rates, 100);
    // A band around c: a→b runs well above it, c→b starts in it.
    const near = stepTraffic(state, doc, new Map(), rates, 100, [], { x0: 0, y0: 250, x1: 600, y1: 450 });
    const cb = state.dots.get('cb')!;
    const route = orthogonalRoute(doc.nodes.c, 'right', doc.nodes.b, 'left');
    expect(points(near)).toEqual(cb.map((p) => pointAlong(route, p)));
    expect(state.moved).toBe(cb.length + state.dots.get('ab')!.length);
    expect(stepTraffic(state, doc, new Map(), rates, 100, [], { x0: 5000, y0: 0, x1: 6000, y1: 100 })).toEqual([]);
    expect(state.moved).toBe(cb.length + state.dots.get('ab')!.length);
  });
});

describe('pointAlong', () => {
  const l = [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 30 }];
  it.each([
    [l, 0, { x: 0, y: 0 }],
    [l, 0.25, { x: 10, y: 0 }],
    [l, 0.5, { x: 10, y: 10 }],
    [l, 1, { x: 10, y: 30 }],
    [[{ x: 5, y: 5 }, { x: 5, y: 5 }], 0.5, { x: 5, y: 5 }],
    [[{ x: 3, y: 4 }], 0.7, { x: 3, y: 4 }],
    [[], 0.5, { x: 0, y: 0 }],
  ])('%j at %d is %j', (pts, f, p) => expect(pointAlong(pts, f)).toEqual(p));
});
