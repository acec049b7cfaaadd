import { describe, expect, it } from 'vitest';
import { inEdges, outEdges, reachableFrom, sampleCheckout, sinks, sources, type Document } from './index';

const graph = (edges: [string, string][], nodes: string[]): Document => ({
  docVersion: 1,
  id: 'g',
  name: '',
  nodes: Object.fromEntries(nodes.map((id) => [id, { type: 's', x: 0, y: 0, label: id }])),
  edges: Object.fromEntries(edges.map(([from, to], i) => [`e${i}`, { from, to, fromSide: 'right', toSide: 'left' }])),
  meta: { createdAt: '', modifiedAt: '' },
});

describe('graph helpers', () => {
  it('knows the sample document', () => {
    const doc = sampleCheckout();
    expect(sources(doc)).toEqual(['n1']);
    expect(sinks(doc)).toEqual(['n4', 'n5']);
    expect(outEdges(doc, 'n3')).toEqual(['e3', 'e4', 'e5']);
    expect(inEdges(doc, 'n5')).toEqual(['e4', 'e7']);
    expect(reachableFrom(doc, 'n1')).toEqual(new Set(['n2', 'n3', 'n4', 'n5', 'n6', 'n7']));
  });

  it.each([
    ['a node on a cycle reaches itself', [['a', 'b'], ['b', 'c'], ['c', 'a']], 'a', ['b', 'c', 'a']],
    ['a node without outgoing edges reaches nothing', [['a', 'b']], 'b', []],
    ['dangling ends count as reached', [['a', 'ghost']], 'a', ['ghost']],
    ['ids named like Object members are ordinary', [['constructor', 'toString'], ['toString', 'valueOf']], 'constructor', ['toString', 'valueOf']],
    ['an unknown start reaches nothing', [['a', 'b']], 'hasOwnProperty', []],
  ] as [string, [string, string][], string, string[]][])('%s', (_name, edges, start, reached) => {
    const doc = graph(edges, ['a', 'b', 'c']);
    expect([...reachableFrom(doc, start)].sort()).toEqual([...reached].sort());
  });

  it('lists sources and sinks in node-map order, ignoring dangling ends', () => {
    const doc = graph([['b', 'a'], ['ghost', 'c']], ['c', 'a', 'b', '2']);
    expect(sources(doc)).toEqual(['2', 'b']);
    expect(sinks(doc)).toEqual(['2', 'c', 'a']);
  });
});
