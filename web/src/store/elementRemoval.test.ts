import { describe, expect, it } from 'vitest';
import { withoutElements } from './elementRemoval';
import { edge, makeDoc, node } from './testDoc';

const none = { nodes: [], edges: [], texts: [], boxes: [] };

function fixture() {
  return makeDoc({
    nodes: { a: node(0, 0), b: node(200, 0), c: node(400, 0) },
    edges: { ab: edge('a', 'b'), bc: edge('b', 'c'), a: edge('c', 'a') },
    texts: { t: { x: 0, y: 0, text: 'note' } },
    boxes: { a: { x: 0, y: 0, w: 100, h: 100 } },
    decisions: {
      d1: { kind: 'node', target: 'a', text: 'on node a', date: '2024-01-01' },
      d2: { kind: 'edge', target: 'ab', text: 'on edge ab', date: '2024-01-01' },
      d3: { kind: 'edge', target: 'a', text: 'on edge a', date: '2024-01-01' },
      d4: { kind: 'box', target: 'a', text: 'on box a', date: '2024-01-01' },
      d5: { kind: 'node', target: 'c', text: 'on node c', date: '2024-01-01' },
    },
    flows: { f: { name: 'checkout', steps: [{ node: 'a', effects: [] }] } },
  } as never);
}

describe('withoutElements', () => {
  it.each([
    ['a node takes its edges and the decisions on them', { nodes: ['a'] },
      { nodes: ['b', 'c'], edges: ['bc'], decisions: ['d4', 'd5'], boxes: ['a'] }],
    ['an edge "a" leaves node "a" and box "a" decisions', { edges: ['a'] },
      { nodes: ['a', 'b', 'c'], edges: ['ab', 'bc'], decisions: ['d1', 'd2', 'd4', 'd5'], boxes: ['a'] }],
    ['a box "a" takes only the box decision', { boxes: ['a'] },
      { nodes: ['a', 'b', 'c'], edges: ['ab', 'bc', 'a'], decisions: ['d1', 'd2', 'd3', 'd5'], boxes: null }],
    ['unknown ids remove nothing', { nodes: ['zz'], edges: ['zz'], boxes: ['zz'], texts: ['zz'] },
      { nodes: ['a', 'b', 'c'], edges: ['ab', 'bc', 'a'], decisions: ['d1', 'd2', 'd3', 'd4', 'd5'], boxes: ['a'] }],
  ])('%s', (_name, ids, expected) => {
    const doc = fixture();
    const out = withoutElements(doc, { ...none, ...ids });
    expect(Object.keys(out.nodes)).toEqual(expected.nodes);
    expect(Object.keys(out.edges)).toEqual(expected.edges);
    expect(Object.keys(out.decisions ?? {})).toEqual(expected.decisions);
    expect(out.boxes ? Object.keys(out.boxes) : null).toEqual(expected.boxes);
    expect(out.flows).toBe(doc.flows);
  });

  it('drops optional maps that become empty and keeps nodes and edges', () => {
    const out = withoutElements(fixture(), { nodes: ['a', 'b', 'c'], edges: [], texts: ['t'], boxes: ['a'] });
    expect(out.nodes).toEqual({});
    expect(out.edges).toEqual({});
    for (const key of ['texts', 'boxes', 'decisions']) expect(key in out).toBe(false);
  });

  it('shares the maps it did not change', () => {
    const doc = fixture();
    const out = withoutElements(doc, { ...none, texts: ['t'] });
    expect(out.nodes).toBe(doc.nodes);
    expect(out.edges).toBe(doc.edges);
    expect(out.decisions).toBe(doc.decisions);
    expect('texts' in out).toBe(false);
    expect(doc.texts).toHaveProperty('t');
  });
});
