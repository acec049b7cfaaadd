import { describe, expect, it } from 'vitest';
import { movedBySelection } from './selectionMove';
import { edge, makeDoc, node } from './testDoc';

const none = { nodes: [], edges: [], texts: [], boxes: [] };

describe('movedBySelection', () => {
  const doc = makeDoc({
    nodes: { a: node(0, 0), b: node(100, 0), c: node(500, 500) },
    edges: {
      plain: edge('a', 'b'),
      bent: edge('a', 'b', { points: [{ x: 50, y: 50 }] }),
      half: edge('a', 'c', { via: { x: 7, y: 7 } }),
      listed: edge('c', 'c', { via: { x: 1, y: 1 } }),
    },
    boxes: { g: { x: 0, y: 0, w: 300, h: 300, collapsed: true, members: ['a', 'b', 'gone'] } },
  });

  it('moves a collapsed box and its members once, also when a member is selected', () => {
    const out = movedBySelection(doc, { ...none, nodes: ['a'], boxes: ['g'] }, 10, 20);
    expect(out.nodes.a).toMatchObject({ x: 10, y: 20 });
    expect(out.nodes.b).toMatchObject({ x: 110, y: 20 });
    expect(out.nodes.c).toBe(doc.nodes.c);
    expect(out.boxes!.g).toMatchObject({ x: 10, y: 20 });
    expect(out.nodes).not.toHaveProperty('gone');
  });

  it('shifts the bends of listed edges and of edges whose two ends moved', () => {
    const out = movedBySelection(doc, { ...none, nodes: ['a', 'b'], edges: ['listed'] }, 10, 20);
    expect(out.edges.plain).toBe(doc.edges.plain);
    expect(out.edges.bent.points).toEqual([{ x: 60, y: 70 }]);
    expect(out.edges.half).toBe(doc.edges.half);
    expect(out.edges.listed.via).toEqual({ x: 11, y: 21 });
  });

  it('copies only the maps that change', () => {
    const out = movedBySelection(doc, { ...none, nodes: ['a'] }, 1, 1);
    expect(out.nodes).not.toBe(doc.nodes);
    expect(out.nodes.b).toBe(doc.nodes.b);
    expect(out.edges).toBe(doc.edges);
    expect(out.boxes).toBe(doc.boxes);
    const boxOnly = movedBySelection(doc, { ...none, boxes: ['g'] }, 1, 1);
    expect(boxOnly.boxes).not.toBe(doc.boxes);
    expect(boxOnly.edges).not.toBe(doc.edges);
    expect(boxOnly.edges.plain).toBe(doc.edges.plain);
    expect(boxOnly.edges.bent.points).toEqual([{ x: 51, y: 51 }]);
  });

  it('returns the document itself when every selected id is stale', () => {
    expect(movedBySelection(doc, { nodes: ['x'], edges: ['y'], texts: ['z'], boxes: ['w'] }, 1, 1)).toBe(doc);
  });

  it('moves notes and keeps absent maps absent', () => {
    const bare = makeDoc({ nodes: { a: node(0, 0) } });
    const out = movedBySelection(bare, { ...none, nodes: ['a'], texts: ['t'] }, 1, 1);
    expect('texts' in out || 'boxes' in out).toBe(false);
    const withNote = makeDoc({ texts: { t: { x: 5, y: 5, text: 'x' } } });
    expect(movedBySelection(withNote, { ...none, texts: ['t'] }, -5, 5).texts!.t).toMatchObject({ x: 0, y: 10 });
  });
});
