import { describe, expect, it } from 'vitest';
import type { Box, Edge } from '@vantrel/document';
import { buildPayload, pastePayload, wholeDocFragment, type ClipboardPayload } from './clipboard';
import { deepFreeze, edge, idSource, makeDoc, node } from './testDoc';

const none = { nodes: [], edges: [], texts: [], boxes: [] };

const doc = makeDoc({
  nodes: { a: node(100, 100), b: node(300, 100), c: node(600, 600) },
  edges: { ab: edge('a', 'b', { label: undefined }), bc: edge('b', 'c') },
  texts: { t: { x: 50, y: 400, text: 'note' } },
  boxes: {
    open: { x: 80, y: 80, w: 400, h: 200 },
    shut: { x: 0, y: 0, w: 10, h: 10, collapsed: true, members: ['b', 'c', 'missing'] },
  },
});

describe('buildPayload', () => {
  it.each([
    ['nothing selected', null, null, null],
    ['a vanished node', { kind: 'node', id: 'zz' }, null, null],
    ['a vanished note', { kind: 'text', id: 'zz' }, null, null],
    ['a vanished box', { kind: 'box', id: 'zz' }, null, null],
    ['a node', { kind: 'node', id: 'a' }, null, { kind: 'node', node: doc.nodes.a }],
    ['an edge', { kind: 'edge', id: 'bc' }, null, { kind: 'edge', edge: doc.edges.bc }],
    ['a note', { kind: 'text', id: 't' }, null, { kind: 'text', text: doc.texts!.t }],
    ['an expanded box with the nodes centred in it', { kind: 'box', id: 'open' }, null,
      { kind: 'box', box: doc.boxes!.open, nodes: { a: doc.nodes.a, b: doc.nodes.b }, edges: [doc.edges.ab] }],
    ['a collapsed box with its existing members', { kind: 'box', id: 'shut' }, null,
      { kind: 'box', box: doc.boxes!.shut, nodes: { b: doc.nodes.b, c: doc.nodes.c }, edges: [doc.edges.bc] }],
    ['a node and an edge to an unselected node', null, { ...none, nodes: ['a'], edges: ['ab'] },
      { kind: 'fragment', nodes: { a: doc.nodes.a }, edges: {}, texts: {}, boxes: {} }],
    ['two nodes bring the edge between them', { kind: 'node', id: 'c' }, { ...none, nodes: ['b', 'c', 'zz'], texts: ['t'] },
      { kind: 'fragment', nodes: { b: doc.nodes.b, c: doc.nodes.c }, edges: { bc: doc.edges.bc }, texts: { t: doc.texts!.t }, boxes: {} }],
    ['a collapsed box without its unselected members', null, { ...none, boxes: ['shut'] },
      { kind: 'fragment', nodes: {}, edges: {}, texts: {}, boxes: { shut: doc.boxes!.shut } }],
  ] as const)('%s', (_name, selection, multi, expected) => {
    expect(buildPayload(doc, selection as never, multi as never)).toEqual(expected);
  });

  it("holds the document's own records, in plain maps of their own", () => {
    const p = buildPayload(doc, { kind: 'edge', id: 'ab' }, null) as Extract<ClipboardPayload, { kind: 'edge' }>;
    expect(p.edge).toBe(doc.edges.ab);
    const source = makeDoc({ nodes: { a: node(1, 2, { links: { repo: 'r' } }) } });
    const whole = wholeDocFragment(source);
    expect(whole).toEqual({ kind: 'fragment', nodes: { a: node(1, 2, { links: { repo: 'r' } }) }, edges: {}, texts: {}, boxes: {} });
    expect(whole.nodes).not.toBe(source.nodes);
    expect(whole.nodes.a).toBe(source.nodes.a);
  });
});

describe('pastePayload', () => {
  it('pastes a fragment three times at +48, +96, +144 with fresh ids and the payload unchanged', () => {
    const payload = deepFreeze(buildPayload(doc, null, { ...none, nodes: ['a', 'b'], edges: ['ab'] })!);
    const before = JSON.stringify(payload);
    const newId = idSource();
    let cur = doc;
    const seen = new Set(Object.keys(doc.nodes));
    for (const n of [1, 2, 3]) {
      const res = pastePayload(cur, payload, undefined, n, newId)!;
      const added = Object.keys(res.doc.nodes).filter((id) => !(id in cur.nodes));
      const addedEdges = Object.keys(res.doc.edges).filter((id) => !(id in cur.edges));
      expect(added).toHaveLength(2);
      expect(added.map((id) => res.doc.nodes[id]).map(({ x, y }) => [x, y])).toEqual([[100 + 48 * n, 100 + 48 * n], [300 + 48 * n, 100 + 48 * n]]);
      expect(addedEdges).toHaveLength(1);
      expect(res.doc.edges[addedEdges[0]]).toMatchObject({ from: added[0], to: added[1] });
      for (const id of added) expect(seen.has(id)).toBe(false);
      added.forEach((id) => seen.add(id));
      expect(res.selection).toBeNull();
      cur = res.doc;
    }
    expect(JSON.stringify(payload)).toBe(before);
  });

  it('puts the top-left-most element of a fragment on the paste point', () => {
    const payload = buildPayload(doc, null, { ...none, nodes: ['b', 'c'], texts: ['t'] })!;
    const res = pastePayload(makeDoc(), payload, { x: 0, y: 0 }, 7, idSource())!;
    // Anchor is (min x, min y) = (50, 100) over nodes and notes.
    expect(Object.values(res.doc.nodes).map(({ x, y }) => [x, y])).toEqual([[250, 0], [550, 500]]);
    expect(Object.values(res.doc.texts!)[0]).toMatchObject({ x: 0, y: 300 });
    expect('boxes' in res.doc).toBe(false);
  });

  it('shifts fragment edge bends, drops edges leaving the payload and remaps box members', () => {
    const payload: ClipboardPayload = {
      kind: 'fragment',
      nodes: { a: node(0, 0), b: node(10, 10) },
      edges: { e: edge('a', 'b', { via: { x: 5, y: 5 }, points: [{ x: 1, y: 1 }] }), out: edge('a', 'zz') },
      texts: {},
      boxes: { g: { x: 0, y: 0, w: 50, h: 50, collapsed: true, members: ['a', 'zz'] } },
    };
    const res = pastePayload(makeDoc(), payload, undefined, 1, idSource())!;
    expect(res.doc.nodes).toEqual({ id1: node(48, 48), id2: node(58, 58) });
    expect(res.doc.edges).toEqual({ id3: edge('id1', 'id2', { via: { x: 53, y: 53 }, points: [{ x: 49, y: 49 }] }) });
    expect(res.doc.boxes).toEqual({ id4: { x: 48, y: 48, w: 50, h: 50, collapsed: true, members: ['id1'] } });
  });

  it.each([
    ['a node cascades by 32', { kind: 'node', node: node(10, 20) }, undefined, 2, 'nodes', { x: 74, y: 84 }],
    ['a node lands on the point', { kind: 'node', node: node(10, 20) }, { x: 3, y: 4 }, 2, 'nodes', { x: 3, y: 4 }],
    ['a note cascades by 32', { kind: 'text', text: { x: 0, y: 0, text: 'n' } }, undefined, 3, 'texts', { x: 96, y: 96 }],
  ] as const)('%s', (_name, payload, at, n, map, pos) => {
    const res = pastePayload(makeDoc(), payload as ClipboardPayload, at, n, () => 'new')!;
    expect((res.doc as never)[map]).toEqual({ new: expect.objectContaining(pos) });
    expect(res.selection).toEqual({ kind: map === 'nodes' ? 'node' : 'text', id: 'new' });
  });

  it('pastes an edge between the same nodes: via at the corners midpoint, or shifted points', () => {
    const plain = buildPayload(doc, { kind: 'edge', id: 'ab' }, null)!;
    const first = pastePayload(doc, plain, { x: 999, y: 999 }, 1, () => 'e1')!;
    const second = pastePayload(first.doc, plain, undefined, 2, () => 'e2')!;
    expect(second.doc.edges.e1).toEqual(edge('a', 'b', { via: { x: 240, y: 140 } }));
    expect(second.doc.edges.e2).toEqual(edge('a', 'b', { via: { x: 280, y: 180 } }));
    expect(second.selection).toEqual({ kind: 'edge', id: 'e2' });

    const bent: ClipboardPayload = { kind: 'edge', edge: edge('a', 'b', { points: [{ x: 0, y: 0 }], via: { x: 1, y: 1 } }) };
    expect(pastePayload(doc, bent, undefined, 1, () => 'e3')!.doc.edges.e3)
      .toEqual(edge('a', 'b', { points: [{ x: 40, y: 40 }], via: { x: 1, y: 1 } }));
  });

  it('adds nothing for an edge whose nodes are not in the document', () => {
    const payload: ClipboardPayload = { kind: 'edge', edge: edge('a', 'gone') };
    expect(pastePayload(doc, payload, undefined, 1, idSource())).toBeNull();
  });

  it('pastes a collapsed box with its members remapped to the new nodes', () => {
    const payload = deepFreeze(buildPayload(doc, { kind: 'box', id: 'shut' }, null)!);
    const res = pastePayload(makeDoc(), payload, undefined, 1, idSource())!;
    expect(res.doc.nodes).toEqual({ id1: node(340, 140), id2: node(640, 640) });
    expect(res.doc.edges).toEqual({ id3: edge('id1', 'id2') });
    expect(res.doc.boxes).toEqual({ id4: { x: 40, y: 40, w: 10, h: 10, collapsed: true, members: ['id1', 'id2'] } });
    expect(res.selection).toEqual({ kind: 'box', id: 'id4' });
    const atPoint = pastePayload(makeDoc(), payload, { x: 5, y: 5 }, 1, idSource())!;
    expect(atPoint.doc.boxes!.id4).toMatchObject({ x: 5, y: 5 });
    expect(atPoint.doc.nodes.id1).toMatchObject({ x: 305, y: 105 });
  });

  it.each<[string, ClipboardPayload]>([
    ['node', { kind: 'node', node: node(0, 0, { links: { repo: 'r' }, patterns: ['retry'] }) }],
    ['box', { kind: 'box', box: { x: 0, y: 0, w: 10, h: 10, members: ['a'] }, nodes: { a: node(0, 0) }, edges: [] }],
    ['fragment', {
      kind: 'fragment', nodes: { a: node(0, 0), b: node(9, 9) }, edges: { e: { ...edge('a', 'b'), points: [{ x: 1, y: 1 }], via: { x: 2, y: 2 } } },
      texts: { t: { x: 0, y: 0, text: 't' } }, boxes: { k: { x: 0, y: 0, w: 10, h: 10, members: ['a'] } },
    }],
  ])('pastes a %s payload without changing it: the pasted records and what moves in them are new objects', (_kind, payload) => {
    const frozen = deepFreeze(structuredClone(payload));
    const res = pastePayload(makeDoc(), frozen, undefined, 1, idSource())!;
    expect(frozen).toEqual(payload);
    const before = new Set<unknown>();
    const collect = (v: unknown) => {
      if (typeof v !== 'object' || v === null) return;
      before.add(v);
      Object.values(v).forEach(collect);
    };
    collect(frozen);
    const pasted = [...Object.values(res.doc.nodes), ...Object.values(res.doc.edges), ...Object.values(res.doc.texts ?? {}), ...Object.values(res.doc.boxes ?? {})];
    for (const rec of pasted) {
      for (const part of [rec, (rec as Edge).points, (rec as Edge).via, (rec as Box).members]) if (part) expect(before.has(part)).toBe(false);
    }
  });
});

