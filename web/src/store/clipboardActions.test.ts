import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { parseDocument, stringifyDocument, type Document, type Edge, type Node } from '@vantrel/document';
import { useDoc } from './useDoc';
import { deepFreeze, edge, makeDoc, node } from './testDoc';

const S = () => useDoc.getState();
const NOW = '2031-05-06T07:08:09.010Z';
const none = { nodes: [], edges: [], texts: [], boxes: [] };

beforeEach(() => {
  vi.useFakeTimers({ now: new Date(NOW) });
  useDoc.setState({
    doc: makeDoc({ nodes: { a: node(0, 0), b: node(200, 0) }, edges: { ab: edge('a', 'b') } }),
    selection: null, multi: null, past: [], future: [],
  });
});
afterEach(() => vi.useRealTimers());

describe('buildClipboard', () => {
  it('reads the selection without changing the store', () => {
    const before = S();
    expect(S().buildClipboard()).toBeNull();
    S().select({ kind: 'node', id: 'a' });
    expect(S().buildClipboard()).toEqual({ kind: 'node', node: node(0, 0) });
    expect(S().doc).toBe(before.doc);
  });
});

describe('a copy and later edits', () => {
  it('keeps what was copied while the copied elements are edited, moved and deleted', () => {
    S().setMulti({ ...none, nodes: ['a', 'b'], edges: ['ab'] });
    const payload = S().buildClipboard()!;
    const copied = JSON.stringify(payload);
    S().moveNode('a', 40, 40);
    S().renameNode('b', 'renamed');
    S().setMulti(null);
    S().select({ kind: 'edge', id: 'ab' });
    S().removeSelection();
    S().select({ kind: 'node', id: 'b' });
    S().removeSelection();
    expect(JSON.stringify(payload)).toBe(copied);
    S().pasteClipboard(payload);
    const pasted = Object.values(S().doc.nodes).filter((n) => n !== S().doc.nodes.a);
    expect(pasted.map((n) => [n.x, n.y, n.label]).sort((p, q) => (p[0] as number) - (q[0] as number))).toEqual([[48, 48, 'n'], [248, 48, 'n']]);
    expect(Object.keys(S().doc.edges)).toHaveLength(1);
  });
});

describe('pasteClipboard', () => {
  it('pastes a copied pair three times, each a step of its own with fresh ids', () => {
    S().setMulti({ ...none, nodes: ['a', 'b'], edges: ['ab'] });
    const payload = deepFreeze(S().buildClipboard()!);
    const ids = new Set(['a', 'b']);
    for (const n of [1, 2, 3]) {
      const before = S().doc;
      S().pasteClipboard(payload, undefined, n);
      const added = Object.keys(S().doc.nodes).filter((id) => !(id in before.nodes));
      // An all-digit id is an index key and comes first in key order: compare positions, not order.
      expect(added.map((id) => S().doc.nodes[id].x).sort((p, q) => p - q)).toEqual([48 * n, 200 + 48 * n]);
      added.forEach((id) => { expect(ids.has(id)).toBe(false); ids.add(id); });
      expect(S().past.at(-1)).toBe(before);
    }
    expect(S().past).toHaveLength(3);
    expect(Object.keys(S().doc.edges)).toHaveLength(4);
    expect(S().doc.meta.modifiedAt).toBe(NOW);
    expect(S().selection).toBeNull();
    expect(S().multi).toEqual({ ...none, nodes: ['a', 'b'], edges: ['ab'] });
  });

  it('records a step but adds nothing for an edge whose nodes are gone', () => {
    S().select({ kind: 'edge', id: 'ab' });
    const payload = S().buildClipboard()!;
    S().select({ kind: 'node', id: 'b' });
    S().removeSelection();
    const before = S().doc;
    S().pasteClipboard(payload);
    expect(S().doc).toBe(before);
    expect(S().past.at(-1)).toBe(before);
  });

  it('pastes into another document and selects the copy', () => {
    S().select({ kind: 'node', id: 'b' });
    const payload = S().buildClipboard()!;
    S().replaceDoc(makeDoc({ id: 'other' }));
    S().pasteClipboard(payload, { x: 16, y: 24 });
    const { selection, doc } = S();
    expect(selection?.kind).toBe('node');
    expect(doc.nodes[selection!.id]).toEqual(node(16, 24));
    expect(S().past).toHaveLength(1);
  });
});

describe('undo and redo of large edits', () => {
  // A grid of 3,000 nodes, each joined to its right and lower neighbour, some edges bent.
  function grid(): Document {
    const nodes: Record<string, Node> = {};
    const edges: Record<string, Edge> = {};
    for (let i = 0; i < 3000; i++) {
      const [x, y] = [(i % 60) * 240, Math.floor(i / 60) * 160];
      nodes[`n${i}`] = node(x, y, i % 7 === 0 ? { contract: { rps: { value: i, prov: 'assumed' } }, label: `node ${i}` } : {});
      if (i % 60 < 59) edges[`r${i}`] = edge(`n${i}`, `n${i + 1}`, i % 5 === 0 ? { points: [{ x: x + 200, y: y + 40 }] } : {});
      if (i + 60 < 3000) edges[`d${i}`] = edge(`n${i}`, `n${i + 60}`, { fromSide: 'bottom', toSide: 'top' });
    }
    return parseDocument(stringifyDocument(makeDoc({ nodes, edges })));
  }

  it.each<[string, () => void]>([
    ['select all, copy and paste', () => { S().selectAll(); S().pasteClipboard(S().buildClipboard()!); }],
    ['a delete of one node and its edges', () => { S().select({ kind: 'node', id: 'n61' }); S().removeSelection(); }],
    ['a delete of half the nodes', () => {
      S().setMulti({ ...none, nodes: Array.from({ length: 1500 }, (_, i) => `n${2 * i}`) });
      S().removeSelection();
    }],
  ])('%s: undo gives back the very document and its file, redo the edited one', (_, edit) => {
    vi.useRealTimers();
    S().replaceDoc(grid());
    const before = S().doc;
    const beforeText = stringifyDocument(before);
    edit();
    const after = S().doc;
    const afterText = stringifyDocument(after);
    expect(afterText).not.toBe(beforeText);
    // The edited document writes what a plain copy of its content writes.
    expect(afterText).toBe(stringifyDocument(JSON.parse(JSON.stringify(after)) as Document));
    S().undo();
    expect(S().doc).toBe(before);
    expect(stringifyDocument(S().doc)).toBe(beforeText);
    S().redo();
    expect(S().doc).toBe(after);
    expect(stringifyDocument(S().doc)).toBe(afterText);
    S().undo();
    expect(stringifyDocument(S().doc)).toBe(beforeText);
  });
});
