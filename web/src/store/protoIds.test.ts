import { beforeEach, describe, expect, it, vi } from 'vitest';
import { parseDocument, stringifyDocument } from '@vantrel/document';
import { useDoc, type DocState } from './useDoc';
import { edge, makeDoc, node } from './testDoc';

vi.mock('../shared/usage', () => ({ track: vi.fn(), trackOnce: vi.fn() }));

// Element ids may be any string: an element under "__proto__", read from a file, stays an own entry
// through every kind of change, and no prototype is ever set.

const S = () => useDoc.getState();
const P = '__proto__';
const own = (map: object | undefined) => map !== undefined && Object.hasOwn(map, P);

beforeEach(() => {
  const text = stringifyDocument(makeDoc({
    nodes: JSON.parse(`{"${P}": ${JSON.stringify(node(0, 0))}, "b": ${JSON.stringify(node(300, 0))}}`),
    edges: JSON.parse(`{"${P}": ${JSON.stringify(edge(P, 'b'))}}`),
    mind: JSON.parse(`{"root": {"text": "r", "parent": null, "order": 0}, "${P}": {"text": "t", "parent": "root", "order": 1}}`),
  }));
  useDoc.getState().replaceDoc(parseDocument(text));
});

describe('an element whose id is "__proto__"', () => {
  it.each<[string, (s: DocState) => void, (s: DocState) => unknown]>([
    ['moveNode', (s) => s.moveNode(P, 5, 6), (s) => s.doc.nodes[P].x],
    ['patchNode', (s) => s.patchNode(P, { label: 'p' }), (s) => s.doc.nodes[P].label],
    ['setNotes', (s) => s.setNotes(P, 'why'), (s) => s.doc.nodes[P].notes],
    ['patchEdge', (s) => s.patchEdge(P, { label: 'e' }), (s) => s.doc.edges[P].label],
    ['moveSelectedBy', (s) => { s.setMulti({ nodes: [P, 'b'], edges: [], texts: [], boxes: [] }); s.moveSelectedBy(1, 1); }, (s) => s.doc.nodes[P].x],
    ['renameMindNode', (s) => s.renameMindNode(P, 'renamed'), (s) => s.doc.mind![P].text],
    ['setMindPositions', (s) => s.setMindPositions([{ id: P, x: 3, y: 4 }]), (s) => s.doc.mind![P].x],
  ])('%s changes it in place of an own entry', (_name, act, read) => {
    const before = read(S());
    act(S());
    expect(read(S())).not.toEqual(before);
    const { nodes, edges, mind } = S().doc;
    expect([own(nodes), own(edges), own(mind)]).toEqual([true, true, true]);
    for (const map of [nodes, edges, mind]) expect(Object.getPrototypeOf(map)).toBe(Object.prototype);
    expect(stringifyDocument(parseDocument(stringifyDocument(S().doc)))).toBe(stringifyDocument(S().doc));
  });

  it('is removed with its edges and kept out of every map', () => {
    S().select({ kind: 'node', id: P });
    S().removeSelection();
    expect([own(S().doc.nodes), own(S().doc.edges)]).toEqual([false, false]);
    expect(Object.keys(S().doc.nodes)).toEqual(['b']);
  });
});
