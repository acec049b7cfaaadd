import { describe, expect, it } from 'vitest';
import type { Document } from '@vantrel/document';
import { briefDoc } from '../testing/testSupport';
import type { EditOp } from './copilotSchemas';
import { applyOps, cutText, describeDiagramForOps } from './editOps';

const node = (label: string, x: number, y = 80, extra = {}) => ({ type: 'server', label, x, y, ...extra });
const edge = (from: string, to: string, extra = {}) => ({ from, to, fromSide: 'right' as const, toSide: 'left' as const, ...extra });

function canvas(): Document {
  return briefDoc({
    purpose: 'shop',
    nodes: { a: node('A', 100), b: node('B', 600), c: node('C', 300) },
    edges: { e1: edge('a', 'b', { style: 'dashed', label: 'REST' }), e2: edge('c', 'a'), e3: edge('b', 'a') },
  });
}

describe('applyOps', () => {
  it('maps the model ids of added nodes to fresh ids, so later operations connect the new node', () => {
    const ops: EditOp[] = [
      { op: 'add_node', id: 'new1', type: 'cache', label: 'Redis' },
      { op: 'add_edge', from: 'a', to: 'new1', kind: 'async', label: 'GET' },
    ];
    const { doc, added } = applyOps(canvas(), ops);
    const fresh = Object.keys(doc.nodes).find((id) => !['a', 'b', 'c'].includes(id))!;
    expect(fresh).toMatch(/^[0-9a-f]{8}$/);
    expect(doc.nodes.new1).toBeUndefined();
    expect(doc.nodes[fresh]).toEqual({ type: 'cache', label: 'Redis', x: 890, y: 80 });
    expect(Object.values(doc.edges).filter((e) => e.to === fresh)).toEqual([edge('a', fresh, { label: 'GET', style: 'dashed' })]);
    expect(added).toBe(2);
  });

  it('places new nodes four to a column right of the right-most node, then in the next column; on an empty canvas at 80, 80', () => {
    const ops: EditOp[] = Array.from({ length: 5 }, (_, i) => ({ op: 'add_node', id: `n${i}`, type: 'server', label: `N${i}` }));
    const { doc } = applyOps(canvas(), ops);
    const added = Object.values(doc.nodes).filter((n) => n.label.startsWith('N')).sort((p, q) => p.label.localeCompare(q.label));
    expect(added.map((n) => [n.x, n.y])).toEqual([[890, 80], [890, 240], [890, 400], [890, 560], [1180, 80]]);
    expect(Object.values(applyOps(briefDoc(), ops.slice(0, 1)).doc.nodes)[0]).toMatchObject({ x: 80, y: 80 });
  });

  it.each<[string, EditOp, Partial<Record<'added' | 'changed' | 'removed' | 'dropped', number>>, (d: Document) => unknown, unknown]>([
    ['update_edge looks the edge up by direction', { op: 'update_edge', from: 'b', to: 'c', label: 'x' }, { dropped: 1 }, (d) => d.edges, canvas().edges],
    ['update_edge with sync clears the dashes, an empty label clears the label', { op: 'update_edge', from: 'a', to: 'b', kind: 'sync', label: '' }, { changed: 1 }, (d) => d.edges.e1, edge('a', 'b')],
    ['update_edge keeps the first eight patterns', { op: 'update_edge', from: 'c', to: 'a', patterns: ['1', '2', '3', '4', '5', '6', '7', '8', '9'] }, { changed: 1 }, (d) => d.edges.e2.patterns, ['1', '2', '3', '4', '5', '6', '7', '8']],
    ['remove_node takes all its edges and counts once', { op: 'remove_node', id: 'a' }, { removed: 1 }, (d) => [Object.keys(d.nodes), Object.keys(d.edges)], [['b', 'c'], []]],
    ['remove_edge by direction', { op: 'remove_edge', from: 'b', to: 'a' }, { removed: 1 }, (d) => Object.keys(d.edges), ['e1', 'e2']],
    ['update_node relabels and retypes through the catalogue', { op: 'update_node', id: 'c', label: 'Orders', type: 'postgres' }, { changed: 1 }, (d) => d.nodes.c, node('Orders', 300, 80, { type: 'database' })],
    ['update_node with an empty list leaves an empty list', { op: 'update_node', id: 'c', patterns: [] }, { changed: 1 }, (d) => d.nodes.c.patterns, []],
    ['set_purpose replaces the intent', { op: 'set_purpose', text: 'a bigger shop' }, { changed: 1 }, (d) => d.purpose, 'a bigger shop'],
    ['set_purpose with nothing removes the intent', { op: 'set_purpose', text: '' }, { changed: 1 }, (d) => 'purpose' in d, false],
    ['add_edge from a node to itself is dropped', { op: 'add_edge', from: 'a', to: 'a' }, { dropped: 1 }, (d) => Object.keys(d.edges).length, 3],
    ['an update of "__proto__" names nothing', { op: 'update_node', id: '__proto__', label: 'pwned' }, { dropped: 1 }, () => ({} as { label?: string }).label, undefined],
    ['"constructor" names no node to remove', { op: 'remove_node', id: 'constructor' }, { dropped: 1 }, (d) => Object.keys(d.nodes).length, 3],
  ])('%s', (_, op, counts, pick, expected) => {
    const base = canvas();
    const before = JSON.stringify(base);
    const result = applyOps(base, [op]);
    expect({ added: result.added, changed: result.changed, removed: result.removed, dropped: result.dropped }).toEqual({
      added: 0, changed: 0, removed: 0, dropped: 0, ...counts,
    });
    expect(pick(result.doc)).toEqual(expected);
    expect(JSON.stringify(base)).toBe(before);
    expect(result.doc.meta).toBe(base.meta);
  });

  it('keeps untouched records as they were', () => {
    const base = canvas();
    const { doc } = applyOps(base, [{ op: 'update_node', id: 'a', label: 'A2' }]);
    expect(doc.nodes.b).toBe(base.nodes.b);
    expect(doc.nodes.a).not.toBe(base.nodes.a);
  });
});

describe('describeDiagramForOps', () => {
  it.each([
    [600, 500, 'x'.repeat(499) + '…'],
    [500, 500, 'x'.repeat(500)],
    [10, 500, 'x'.repeat(10)],
  ])('cuts %i characters to %i as first L − 1 and an ellipsis', (length, limit, out) => {
    expect(cutText('x'.repeat(length), limit)).toBe(out);
  });

  it('sends a 600-character purpose as its first 499 characters and "…", and lists zones by default-size centres', () => {
    const doc = briefDoc({
      name: 'Shop',
      purpose: 'p'.repeat(600),
      nodes: {
        wide: node('Wide', 95, 80, { w: 300, notes: 'n'.repeat(300), contract: { serviceMs: { value: 40, prov: 'preset' } } }),
        out: node('Out', 400, 400),
      },
      edges: { e: edge('wide', 'out', { style: 'dashed', dir: 'both', label: 'L' }) },
      boxes: { z: { x: 100, y: 60, w: 200, h: 200 } },
      texts: { t: { x: 0, y: 0, text: 't'.repeat(200) } },
    });
    const sent = JSON.parse(describeDiagramForOps(doc));
    expect(Object.keys(sent)).toEqual(['name', 'purpose', 'nodes', 'edges', 'zones', 'annotations']);
    expect(sent.purpose).toBe('p'.repeat(499) + '…');
    expect(sent.nodes[0]).toEqual({ id: 'wide', type: 'server', label: 'Wide', purpose: 'n'.repeat(219) + '…', contract: { serviceMs: '40 (preset)' } });
    expect(sent.edges[0]).toEqual({ id: 'e', from: 'wide', to: 'out', label: 'L', kind: 'async', bidirectional: true });
    expect(sent.zones).toEqual([{ label: 'zone', contains: ['wide'] }]);
    expect(sent.annotations[0]).toHaveLength(160);
    expect(JSON.parse(describeDiagramForOps(briefDoc())).purpose).toBe('');
  });
});
