import { describe, expect, it } from 'vitest';
import * as Y from 'yjs';
import type { Document } from '@vantrel/document';
import { changedKeys, readSharedDoc, roomPopulated, writeSharedDoc, type Adopted } from './sharedDoc';

const META = { createdAt: '2024-01-01T00:00:00.000Z', modifiedAt: '2024-01-02T00:00:00.000Z' };
const node = (label: string, x = 0) => ({ type: 'server', x, y: 0, label });
const edge = (from: string, to: string) => ({ from, to, fromSide: 'right' as const, toSide: 'left' as const });

function docOf(parts: Partial<Document> = {}): Document {
  return { docVersion: 1, id: 'room', name: 'local', nodes: {}, edges: {}, meta: META, ...parts };
}

const room = () => new Y.Doc();
const scalars = (doc: Y.Doc) => doc.getMap<unknown>('d');

/** The room after one participant seeded it with `doc`. */
function seeded(doc: Document): Y.Doc {
  const d = room();
  writeSharedDoc(d, undefined, doc);
  return d;
}

/** Counts the Yjs updates a write produces: none means it wrote nothing. */
function updatesOf(d: Y.Doc, write: () => void): number {
  let n = 0;
  const count = () => n++;
  d.on('update', count);
  d.transact(write);
  d.off('update', count);
  return n;
}

/** Applies every update of `from` that `to` lacks, as a sync would. */
const meet = (from: Y.Doc, to: Y.Doc) => Y.applyUpdate(to, Y.encodeStateAsUpdate(from, Y.encodeStateVector(to)));

describe('readSharedDoc', () => {
  it('takes the room\'s content and keeps the local id, kind, meta, docVersion and topics', () => {
    const theirs = docOf({
      id: 'their-id',
      name: 'Checkout',
      purpose: 'take orders',
      scenarioRef: 'peak',
      budgets: { sloP95Ms: 200 },
      nodes: { a: node('api'), b: node('db') },
      edges: { e: edge('a', 'b') },
      texts: { t: { x: 1, y: 2, text: 'hi' } },
      boxes: { x: { x: 0, y: 0, w: 10, h: 10 } },
      decisions: { k: { target: 'a', kind: 'node', text: 'why', date: '2024-01-01' } },
      flows: { f: { name: 'buy', steps: [] } },
      meta: { createdAt: 'x', modifiedAt: 'y' },
    });
    const mine = docOf({ name: 'shared session', kind: 'architecture', mind: { m: { text: 't', parent: null, order: 0 } }, texts: { old: { x: 0, y: 0, text: 'old' } } });
    const read = readSharedDoc(seeded(theirs), mine);
    expect(read).toEqual({ ...theirs, id: 'room', kind: 'architecture', mind: mine.mind, meta: META });
  });

  it.each([
    ['a removed last note removes texts; nodes and edges stay even when empty', { texts: {} }, { nodes: {}, edges: {} }],
    ['an empty shared name keeps the local name, other empty strings are removed', { name: '', purpose: '' }, { name: 'local' }],
    ['budgets of null remove the local budgets', { budgets: null }, { name: 'local' }],
  ])('%s', (_what, shared, expected) => {
    const d = room();
    for (const [key, value] of Object.entries(shared)) if (key !== 'texts') scalars(d).set(key, value);
    const local = docOf({ purpose: 'p', budgets: { sloP95Ms: 1 }, texts: { t: { x: 0, y: 0, text: 'last' } }, nodes: { a: node('a') } });
    const read = readSharedDoc(d, local);
    expect({ name: read.name, nodes: read.nodes, edges: read.edges, texts: read.texts, purpose: read.purpose, budgets: read.budgets }).toEqual({
      name: 'local',
      nodes: {},
      edges: {},
      texts: undefined,
      purpose: undefined,
      budgets: undefined,
      ...expected,
    });
    expect(Object.hasOwn(read, 'texts')).toBe(false);
  });

  it('reads every map in ascending id order whatever order the entries arrived in', () => {
    const [one, other] = [new Y.Doc(), new Y.Doc()];
    const ids = ['n9', 'b2', 'zz', 'a1', '10', '2'];
    for (const [doc, order] of [[one, ids], [other, [...ids].reverse()]] as const) for (const id of order) doc.getMap('nodes').set(id, node(id));
    const keys = (doc: Y.Doc) => Object.keys(readSharedDoc(doc, docOf()).nodes);
    expect(keys(one)).toEqual(keys(other));
    expect(keys(one)).toEqual(['2', '10', 'a1', 'b2', 'n9', 'zz']);
  });

  it('keeps an unchanged entry\'s record, and reads back what this participant wrote as its own record', () => {
    const adopted: Adopted = new WeakMap();
    const mine = docOf({ nodes: { a: node('a'), b: node('b') } });
    const d = room();
    writeSharedDoc(d, undefined, mine, adopted);
    const first = readSharedDoc(d, mine, adopted);
    expect(first.nodes.a).toBe(mine.nodes.a);
    d.getMap('nodes').set('c', node('c'));
    const second = readSharedDoc(d, first, adopted);
    expect([second.nodes.a, second.nodes.b]).toEqual([mine.nodes.a, mine.nodes.b]);
    expect(second.nodes.a).toBe(mine.nodes.a);
    expect(second.nodes.c).toEqual(node('c'));
  });
});

describe('reading after a remote change', () => {
  it('reads again only the collections the change touched; the others keep their identity', () => {
    const mine = docOf({ nodes: { a: node('a') }, edges: { e: edge('a', 'a') }, texts: { t: { x: 0, y: 0, text: 'n' } } });
    const d = seeded(mine);
    const seen: Set<string>[] = [];
    d.on('afterTransaction', (txn) => seen.push(changedKeys(txn, d)));
    d.transact(() => {
      d.getMap('nodes').set('b', node('b'));
      scalars(d).set('name', 'renamed');
    });
    d.getMap('texts').delete('t');
    expect(seen).toEqual([new Set(['nodes', 'name']), new Set(['texts'])]);

    const read = readSharedDoc(d, mine, new WeakMap(), seen[0]);
    expect(read.nodes).toEqual({ a: node('a'), b: node('b') });
    expect(read.name).toBe('renamed');
    expect(read.edges).toBe(mine.edges);
    expect(read.texts).toBe(mine.texts);
    expect(Object.hasOwn(readSharedDoc(d, read, new WeakMap(), seen[1]), 'texts')).toBe(false);
  });
});

describe('records from a peer that break their schema', () => {
  const local = docOf({
    name: 'mine',
    purpose: 'mine too',
    budgets: { sloP95Ms: 100 },
    nodes: { a: node('local a'), b: node('local b') },
    edges: { e: edge('a', 'b') },
  });

  it.each<[string, (d: Y.Doc) => void, Partial<Document>]>([
    ['a node of the wrong shape keeps the local record', (d) => d.getMap('nodes').set('a', { type: '', x: 'left' }), {}],
    ['a new node of the wrong shape is skipped', (d) => d.getMap('nodes').set('z', { label: 5 }), {}],
    ['a record that is not an object is skipped', (d) => d.getMap('edges').set('f', 'oops'), {}],
    ['an entry under "__proto__" is skipped', (d) => d.getMap('nodes').set('__proto__', node('proto')), {}],
    ['budgets out of range keep the local budgets', (d) => scalars(d).set('budgets', { availabilityPct: 400 }), {}],
    ['budgets that are not an object keep the local budgets', (d) => scalars(d).set('budgets', 7), {}],
    ['a name that is not a string keeps the local name', (d) => scalars(d).set('name', { evil: true }), {}],
    ['a purpose that is not a string keeps the local purpose', (d) => scalars(d).set('purpose', 12), {}],
    ['a collection written into "d" as an older client did is ignored', (d) => scalars(d).set('nodes', new Y.Map()), {}],
    ['a valid change beside them is taken', (d) => d.getMap('nodes').set('b', node('theirs', 5)), { nodes: { a: node('local a'), b: node('theirs', 5) } }],
  ])('%s', (_what, breakIt, changed) => {
    const d = seeded(local);
    breakIt(d);
    const read = readSharedDoc(d, local);
    expect(read).toEqual({ ...local, ...changed });
    expect(Object.getPrototypeOf(read.nodes)).toBe(Object.prototype);
  });

  it('strips fields the schema does not know and never shares objects with the room', () => {
    const d = seeded(docOf());
    const shared = { ...node('x'), script: 'alert(1)' };
    d.getMap('nodes').set('x', shared);
    const read = readSharedDoc(d, docOf());
    expect(read.nodes.x).toEqual(node('x'));
    expect(read.nodes.x).not.toBe(shared);
  });
});

describe('writeSharedDoc', () => {
  it('seeds every element but no absent string and no absent budgets', () => {
    const d = seeded(docOf({ name: 'seed', nodes: { a: node('a') }, texts: { t: { x: 0, y: 0, text: 'n' } } }));
    expect([...scalars(d).keys()]).toEqual(['name']);
    expect([d.getMap('nodes').toJSON(), d.getMap('texts').toJSON()]).toEqual([{ a: node('a') }, { t: { x: 0, y: 0, text: 'n' } }]);
  });

  it('writes only what changed since the previous document, and leaves the others\' elements alone', () => {
    const prev = docOf({ nodes: { a: node('a'), b: node('b') }, edges: { e: edge('a', 'b') } });
    const d = seeded(prev);
    const nodes = d.getMap('nodes');
    nodes.set('theirs', node('added by a peer'));
    const next = { ...prev, nodes: { a: node('a moved', 40), c: node('c') }, edges: prev.edges };
    writeSharedDoc(d, prev, next);
    expect(nodes.toJSON()).toEqual({ a: node('a moved', 40), c: node('c'), theirs: node('added by a peer') });
    // An equal copy of an element (a new object with the same content) writes nothing.
    expect(updatesOf(d, () => writeSharedDoc(d, next, { ...next, nodes: { ...next.nodes, c: node('c') } }))).toBe(0);
  });

  it('writes a cleared purpose once as the empty string and not again', () => {
    const prev = docOf({ purpose: 'p' });
    const d = seeded(prev);
    const cleared = docOf();
    expect(updatesOf(d, () => writeSharedDoc(d, prev, cleared))).toBe(1);
    expect(scalars(d).get('purpose')).toBe('');
    const renamed = docOf({ name: 'renamed' });
    writeSharedDoc(d, cleared, renamed);
    expect(updatesOf(d, () => writeSharedDoc(d, renamed, docOf({ name: 'again' })))).toBe(1);
    expect([scalars(d).get('purpose'), scalars(d).get('name')]).toEqual(['', 'again']);
  });

  it('leaves strings and budgets it did not change alone, so a stale local value never overwrites the room', () => {
    const base = docOf({ name: 'stale', budgets: { sloP95Ms: 1 } });
    const d = seeded(docOf({ name: 'room name', purpose: 'room purpose', budgets: { sloP95Ms: 9 } }));
    writeSharedDoc(d, base, { ...base, nodes: { n: node('added offline') } });
    expect(['name', 'purpose', 'budgets'].map((k) => scalars(d).get(k))).toEqual(['room name', 'room purpose', { sloP95Ms: 9 }]);
    expect(d.getMap('nodes').toJSON()).toEqual({ n: node('added offline') });
  });

  it('two participants seeding one room unseen by each other keep both their elements in every collection', () => {
    const mine = seeded(docOf({ nodes: { a: node('a'), b: node('b') }, texts: { t: { x: 0, y: 0, text: 'mine' } } }));
    const theirs = seeded(docOf({ nodes: { c: node('c') }, edges: { e: edge('c', 'c') } }));
    meet(mine, theirs);
    meet(theirs, mine);
    for (const d of [mine, theirs]) {
      const read = readSharedDoc(d, docOf());
      expect([Object.keys(read.nodes), Object.keys(read.edges), Object.keys(read.texts ?? {})]).toEqual([['a', 'b', 'c'], ['e'], ['t']]);
    }
  });
});

describe('roomPopulated', () => {
  it.each<[string, (d: Y.Doc) => void, boolean]>([
    ['a fresh room', () => undefined, false],
    ['empty maps and empty strings', (d) => writeSharedDoc(d, undefined, docOf({ name: '' })), false],
    ['only a node', (d) => writeSharedDoc(d, undefined, docOf({ name: '', nodes: { a: node('a') } })), true],
    ['only a note', (d) => writeSharedDoc(d, undefined, docOf({ name: '', texts: { t: { x: 0, y: 0, text: 't' } } })), true],
    ['only a box', (d) => writeSharedDoc(d, undefined, docOf({ name: '', boxes: { b: { x: 0, y: 0, w: 1, h: 1 } } })), true],
    ['only a name', (d) => scalars(d).set('name', 'Checkout'), true],
    ['only a scenario reference', (d) => scalars(d).set('scenarioRef', 'peak'), true],
    ['only budgets', (d) => scalars(d).set('budgets', { sloP95Ms: 5 }), true],
    ['budgets of null', (d) => scalars(d).set('budgets', null), false],
  ])('%s: %s', (_what, fill, populated) => {
    const d = room();
    fill(d);
    expect(roomPopulated(d)).toBe(populated);
  });
});
