import { beforeEach, describe, expect, it } from 'vitest';
import type { Document, Edge } from '@vantrel/document';
import { useDoc } from './useDoc';
import { edge, makeDoc, node } from './testDoc';
import { withoutNodeDefaults } from './nodeDefaults';

const S = () => useDoc.getState();
const steps = () => S().past.length;
const stored = () => S().doc;

// Two nodes side by side: a's right side meets b's left side across x 150 .. 300.
function fixture(parts: Partial<Document> = {}): Document {
  return makeDoc({ nodes: { a: node(0, 0), b: node(300, 0), c: node(0, 300) }, edges: { ab: edge('a', 'b') }, ...parts });
}

const ends = () => ({ from: stored().nodes.a, fromSide: 'right', to: stored().nodes.b, toSide: 'left' });
const bendsOf = (id = 'ab') => stored().edges[id].points;

beforeEach(() => useDoc.setState({ doc: fixture(), selection: null, multi: null, past: [], future: [] }));

describe('withoutNodeDefaults', () => {
  it.each([
    [{ w: 150, h: 100 }, { w: undefined, h: undefined }],
    [{ w: 152, h: 100 }, { w: 152, h: undefined }],
    [{ opacity: 1 }, { opacity: undefined }],
    [{ opacity: 0.55, label: 'x' }, { opacity: 0.55, label: 'x' }],
  ])('%j becomes %j', (patch, expected) => {
    expect(withoutNodeDefaults(patch)).toEqual(expected);
  });
});

describe('node size and opacity', () => {
  it.each([
    [{ w: 20, h: 10 }, { w: 48, h: 40 }],
    [{ w: 900, h: 900 }, { w: 480, h: 340 }],
    [{ w: 152, h: 104 }, { w: 152, h: 104 }],
    [{ w: 150, h: 100 }, {}],
  ])('resizeNode %j stores %j and records no undo point', (size, expected) => {
    S().resizeNode('a', { w: 200, h: 120 });
    S().resizeNode('a', size);
    const { w, h } = stored().nodes.a;
    expect({ ...(w !== undefined && { w }), ...(h !== undefined && { h }) }).toEqual(expected);
    expect('w' in stored().nodes.a).toBe('w' in expected);
    expect(steps()).toBe(0);
  });

  it('changes only the dimension it is given', () => {
    S().resizeNode('a', { w: 200, h: 120 });
    S().resizeNode('a', { w: 500 });
    expect(stored().nodes.a).toMatchObject({ w: 480, h: 120 });
  });

  it('stores full opacity as absent', () => {
    S().setNodeOpacity('a', 0.55);
    expect(stored().nodes.a.opacity).toBe(0.55);
    S().setNodeOpacity('a', 1);
    expect('opacity' in stored().nodes.a).toBe(false);
  });
});

describe('bends', () => {
  it('inserts a snapped bend with one undo point and grabs an existing one without any', () => {
    expect(S().grabOrInsertBend('ab', ends(), { x: 221, y: 61 })).toEqual({ index: 0, inserted: true });
    expect(bendsOf()).toEqual([{ x: 224, y: 64 }]);
    expect(steps()).toBe(1);
    expect(S().grabOrInsertBend('ab', ends(), { x: 230, y: 70 })).toEqual({ index: 0, inserted: false });
    expect(steps()).toBe(1);
  });

  it('turns a lone via into points and never stores a thirteenth bend', () => {
    useDoc.setState({ doc: fixture({ edges: { ab: edge('a', 'b', { via: { x: 200, y: 200 } }) } }) });
    S().grabOrInsertBend('ab', ends(), { x: 260, y: 50 });
    expect(stored().edges.ab).not.toHaveProperty('via');
    expect(bendsOf()).toHaveLength(2);
    const twelve = Array.from({ length: 12 }, (_, i) => ({ x: 160 + i * 10, y: 400 }));
    useDoc.setState({ doc: fixture({ edges: { ab: edge('a', 'b', { points: twelve }) } }), past: [] });
    expect(S().grabOrInsertBend('ab', ends(), { x: 225, y: 50 })).toBeNull();
    expect(bendsOf()).toHaveLength(12);
    expect(steps()).toBe(0);
  });

  it('moves a bend to the grid, recording the undo point only on the first step', () => {
    useDoc.setState({ doc: fixture({ edges: { ab: edge('a', 'b', { points: [{ x: 200, y: 200 }, { x: 240, y: 200 }] }) } }) });
    expect(S().moveBend('ab', 1, { x: 243, y: 219 }, true)).toBe(true);
    expect(S().moveBend('ab', 1, { x: 251, y: 230 }, false)).toBe(true);
    expect(bendsOf()).toEqual([{ x: 200, y: 200 }, { x: 248, y: 232 }]);
    expect(steps()).toBe(1);
    expect(S().moveBend('ab', 2, { x: 0, y: 0 }, true)).toBe(false);
    expect(S().moveBend('gone', 0, { x: 0, y: 0 }, true)).toBe(false);
    expect(steps()).toBe(1);
  });

  it('removes a bend in one step; the last one leaves no points at all', () => {
    useDoc.setState({ doc: fixture({ edges: { ab: edge('a', 'b', { points: [{ x: 200, y: 200 }, { x: 240, y: 200 }] }) } }) });
    S().removeBend('ab', 0);
    expect(bendsOf()).toEqual([{ x: 240, y: 200 }]);
    S().removeBend('ab', 0);
    expect(stored().edges.ab).not.toHaveProperty('points');
    expect(steps()).toBe(2);
    S().undo();
    expect(bendsOf()).toEqual([{ x: 240, y: 200 }]);
  });
});

describe('connecting and re-attaching', () => {
  const edges = () => Object.values(stored().edges) as Edge[];

  it('connects to the hovered node on the side nearest the pointer, refusing the node itself', () => {
    S().connect('a', 'bottom', 0.3, 'c', { x: 30, y: 310 });
    expect(edges()).toHaveLength(2);
    // The new edge by its end, not its place: an all-digit fresh id sorts first in the map.
    expect(edges().find((e) => e.to === 'c')).toEqual({ from: 'a', fromSide: 'bottom', fromPos: 0.3, to: 'c', toSide: 'top', toPos: 0.2 });
    expect(steps()).toBe(1);
    S().connect('a', 'right', undefined, 'a', { x: 100, y: 50 });
    S().connect('a', 'right', undefined, 'missing', { x: 100, y: 50 });
    expect(edges()).toHaveLength(2);
  });

  it.each([
    ['to', 'c', { x: 75, y: 290 }, { to: 'c', toSide: 'top', toPos: 0.5 }],
    ['to', 'b', { x: 375, y: 110 }, { to: 'b', toSide: 'bottom', toPos: 0.5 }],
    ['from', 'c', { x: 160, y: 380 }, { from: 'c', fromSide: 'right', fromPos: 0.8 }],
  ] as const)('re-attaching "%s" onto %s stores %j in one step', (end, to, toward, expected) => {
    S().reattachEdge('ab', end, to, toward);
    expect(stored().edges.ab).toMatchObject(expected);
    expect(steps()).toBe(1);
  });

  it('refuses the node at the other end, a missing node and a missing edge', () => {
    const before = stored();
    S().reattachEdge('ab', 'to', 'a', { x: 75, y: 110 });
    S().reattachEdge('ab', 'from', 'b', { x: 375, y: 110 });
    S().reattachEdge('ab', 'to', 'missing', { x: 0, y: 0 });
    S().reattachEdge('gone', 'to', 'c', { x: 0, y: 0 });
    expect(stored()).toBe(before);
    expect(steps()).toBe(0);
  });
});
