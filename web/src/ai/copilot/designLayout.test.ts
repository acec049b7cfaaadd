import { describe, expect, it } from 'vitest';
import { DocumentSchema, type Document } from '@vantrel/document';
import type { DesignIr } from './copilotSchemas';
import { designToDocument, layoutLayers } from './designLayout';
import { resolveIconType } from './resolveIconType';

const design = (nodes: string[], edges: Array<[string, string]>, extra: Partial<DesignIr> = {}): DesignIr => ({
  title: 'T',
  nodes: nodes.map((id) => ({ id, type: 'server', label: id })),
  edges: edges.map(([from, to]) => ({ from, to })),
  ...extra,
});

const idOfLabel = (doc: Document, label: string) => Object.keys(doc.nodes).find((id) => doc.nodes[id].label === label)!;

/** Positions by model id (each id here names one node). */
const placed = (ir: DesignIr) => Object.fromEntries(layoutLayers(ir).map((p, i) => [ir.nodes[i].id, [p.x, p.y]]));

describe('layoutLayers', () => {
  const chain15 = Array.from({ length: 15 }, (_, i) => `n${i + 1}`);
  it.each([
    ['a chain lies on one row', design(['web', 'api', 'db'], [['web', 'api'], ['api', 'db']]), { web: [80, 80], api: [370, 80], db: [660, 80] }],
    ['a fan-out centres the source on its column', design(['a', 'b', 'c'], [['a', 'b'], ['a', 'c']]), { a: [80, 165], b: [370, 80], c: [370, 250] }],
    [
      'a raised node does not move its successors again',
      design(['a', 'b', 'c', 'd'], [['a', 'b'], ['a', 'c'], ['c', 'b'], ['b', 'd']]),
      { a: [80, 165], c: [370, 165], b: [660, 80], d: [660, 250] },
    ],
    ['a cycle no source feeds sits at level 1', design(['a', 'b'], [['a', 'b'], ['b', 'a']]), { a: [370, 80], b: [370, 250] }],
    [
      'dangling and self edges change no level',
      design(['a', 'b'], [['a', 'ghost'], ['b', 'b'], ['ghost', 'b']]),
      { a: [80, 80], b: [80, 250] },
    ],
  ])('%s', (_, ir, expected) => {
    expect(placed(ir)).toEqual(expected);
  });

  it('caps the depth at level 12: the 13th to 15th nodes of a chain share column 12, stacked in design order', () => {
    const ir = design(chain15, chain15.slice(1).map((id, i) => [chain15[i], id] as [string, string]));
    const at = placed(ir);
    expect([at.n12, at.n13, at.n14, at.n15]).toEqual([
      [80 + 290 * 11, 80 + 170],
      [80 + 290 * 12, 80],
      [80 + 290 * 12, 250],
      [80 + 290 * 12, 420],
    ]);
  });

  it('gives two nodes with the same model id places of their own', () => {
    const ir = design(['x', 'x'], []);
    expect(layoutLayers(ir)).toEqual([{ x: 80, y: 80 }, { x: 80, y: 250 }]);
  });
});

describe('resolveIconType', () => {
  it.each([
    ['a catalogue key', 'database', 'Orders', 'database'],
    ['a hint found by search, in any case', 'Redis', 'x', 'cache'],
    ['the label when the hint finds nothing', 'zzqx', 'memcached', 'cache'],
    ['nothing found', 'zzqx', 'qqzz', 'server'],
    ['a prototype name is no key', '__proto__', 'qqzz', 'server'],
  ])('%s', (_, hint, label, key) => {
    expect(resolveIconType(hint, label)).toBe(key);
  });
});

describe('designToDocument', () => {
  const ir: DesignIr = {
    title: 'Shop',
    groups: [
      { id: 'g1', label: 'AWS' },
      { id: 'g2', label: 'Lonely' },
    ],
    nodes: [
      { id: 'a', type: 'server', label: 'A', group: 'g1', patterns: ['p1', 'p2', 'p3', 'p4', 'p5', 'p6', 'p7', 'p8'] },
      { id: 'b', type: 'server', label: 'B', group: 'g1' },
      { id: 'c', type: 'database', label: 'C', group: 'g2' },
    ],
    edges: [
      { from: 'a', to: 'b', kind: 'sync', label: '' },
      { from: 'a', to: 'c', kind: 'async', label: 'SQL', patterns: ['retry'] },
      { from: 'a', to: 'nowhere' },
      { from: 'b', to: 'b' },
    ],
  };

  it('builds a valid document with fresh ids, kept edges and a box for groups of two or more', () => {
    const doc = designToDocument(ir, 'a shop');
    expect(DocumentSchema.safeParse(doc).success).toBe(true);
    expect(doc).toMatchObject({ docVersion: 1, name: 'Shop', purpose: 'a shop' });
    expect(doc.kind).toBeUndefined();
    expect(doc.meta.createdAt).toBe(doc.meta.modifiedAt);

    for (const id of [...Object.keys(doc.nodes), ...Object.keys(doc.edges), ...Object.keys(doc.boxes ?? {})]) expect(id).toMatch(/^[0-9a-f]{8}$/);
    // Fresh ids of digits only sort first in a map, so look nodes up by label.
    const [a, b, c] = ['A', 'B', 'C'].map((l) => idOfLabel(doc, l));
    expect([a, b, c].map((id) => [doc.nodes[id].x, doc.nodes[id].y])).toEqual([
      [80, 165],
      [370, 80],
      [370, 250],
    ]);
    expect(doc.nodes[a].patterns).toHaveLength(8);
    expect(doc.nodes[b].patterns).toBeUndefined();
    expect(doc.nodes[c].type).toBe('database');
    expect(Object.values(doc.edges)).toHaveLength(2);
    expect(Object.values(doc.edges)).toEqual(
      expect.arrayContaining([
        { from: a, to: b, fromSide: 'right', toSide: 'left' },
        { from: a, to: c, fromSide: 'right', toSide: 'left', label: 'SQL', style: 'dashed', patterns: ['retry'] },
      ]),
    );
    expect(Object.values(doc.boxes ?? {})).toEqual([{ x: 44, y: 28, w: 512, h: 273, label: 'AWS' }]);
  });

  it('frames members at (80, 80) and (370, 250) with the box 44/28/512/358', () => {
    const nodes = ['a', 'x', 'y', 'c'].map((id) => ({ id, type: 'server', label: id, ...(id === 'a' || id === 'c' ? { group: 'g' } : {}) }));
    const doc = designToDocument({ title: 'G', groups: [{ id: 'g', label: 'Zone' }], nodes, edges: [{ from: 'a', to: 'y' }, { from: 'x', to: 'c' }] }, '');
    expect(['a', 'x', 'y', 'c'].map((l) => doc.nodes[idOfLabel(doc, l)]).map((n) => [n.x, n.y])).toEqual([[80, 80], [80, 250], [370, 80], [370, 250]]);
    expect(Object.values(doc.boxes ?? {})).toEqual([{ x: 44, y: 28, w: 512, h: 358, label: 'Zone' }]);
  });

  it('connects a repeated model id to its later node and still draws the earlier one', () => {
    const doc = designToDocument({ title: 'R', nodes: [{ id: 'x', type: 'server', label: 'first' }, { id: 'x', type: 'server', label: 'second' }, { id: 'y', type: 'server', label: 'y' }], edges: [{ from: 'x', to: 'y' }] }, '');
    const byLabel = Object.fromEntries(Object.entries(doc.nodes).map(([id, n]) => [n.label, { id, ...n }]));
    expect(Object.values(doc.edges)[0]).toMatchObject({ from: byLabel.second.id, to: byLabel.y.id });
    expect([byLabel.first.x, byLabel.first.y]).not.toEqual([byLabel.second.x, byLabel.second.y]);
  });
});
