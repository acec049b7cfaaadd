import { describe, expect, it } from 'vitest';
import { plainDocument } from './plainDocument';
import { changedIds, isRecordMap, mapEntries, mapKeys, mapSize, mapValues, ownRecord, plainMap, putRecords, withoutRecords } from './recordMap';
import type { Document } from './schemas';

type Map = Record<string, { v: number }>;
type Op = ['put', string, number] | ['put2', string, string] | ['putAll', string[]] | ['remove', string[]];

const define = (o: Map, id: string, v: number) =>
  Object.defineProperty(o, id, { value: { v }, enumerable: true, writable: true, configurable: true });

/** The plain object an engine builds for the same steps: the reference for every read. */
function plainStep(map: Map, op: Op): Map {
  const out: Map = {};
  for (const id of Object.keys(map)) define(out, id, map[id].v);
  if (op[0] === 'put') define(out, op[1], op[2]);
  else if (op[0] === 'put2') [op[1], op[2]].forEach((id, i) => define(out, id, i + 100));
  else if (op[0] === 'putAll') op[1].forEach((id, i) => define(out, id, i + 200));
  else for (const id of op[1]) delete out[id];
  return out;
}

function persistentStep(map: Map | undefined, op: Op): Map {
  if (op[0] === 'put') return putRecords(map, [[op[1], { v: op[2] }]]);
  if (op[0] === 'put2') return putRecords(map, [[op[1], { v: 100 }], [op[2], { v: 101 }]]);
  if (op[0] === 'putAll') return putRecords(map, op[1].map((id, i) => [id, { v: i + 200 }]));
  return withoutRecords(map ?? {}, op[1]) as Map;
}

const PROBES = ['__proto__', 'constructor', 'toString', 'hasOwnProperty', 'valueOf', '0', '7', '10', 'a', 'b', 'zz'];

/** Every way a reader sees a map, as one value, so a persistent map and its reference compare at once. */
function reads(map: Map) {
  const forIn: string[] = [];
  for (const id in map) forIn.push(id);
  return {
    keys: Object.keys(map),
    entries: Object.entries(map),
    json: JSON.stringify(map),
    forIn,
    spread: Object.entries({ ...map }),
    proto: Object.getPrototypeOf(map) === Object.prototype,
    own: PROBES.map((id) => Object.hasOwn(map, id)),
    inside: PROBES.map((id) => id in map),
    read: PROBES.map((id) => (Object.hasOwn(map, id) ? map[id] : typeof map[id])),
    helpers: [mapKeys(map), mapValues(map), mapEntries(map), mapSize(map), PROBES.map((id) => ownRecord(map, id))],
  };
}

describe('persistent record maps', () => {
  const start = (): Map => JSON.parse('{"b": {"v": 1}, "__proto__": {"v": 2}, "10": {"v": 3}, "a": {"v": 4}}');

  it.each<[string, Op[]]>([
    ['replace keeps the place', [['put', 'b', 9], ['put', '__proto__', 8]]],
    ['insert: index ids by value, others last', [['put', '7', 5], ['put', 'zz', 6], ['put', '0', 7], ['put', '4294967295', 1]]],
    ['remove', [['remove', ['b', '10']], ['remove', ['missing']]]],
    ['re-insert after remove goes last', [['remove', ['b']], ['put', 'b', 5], ['remove', ['__proto__']], ['put', '__proto__', 6]]],
    ['prototype names as ids', [['put', 'constructor', 1], ['put', 'toString', 2], ['put', 'hasOwnProperty', 3], ['remove', ['toString']]]],
    ['several records in one edit, one id twice', [['put2', 'c', 'c'], ['put2', 'a', '3']]],
    ['many records in one edit: new indices among the held ones by value, others in the order given', [
      ['putAll', ['9', 'q', '0', '10', 'b', '4294967295', '11', '2', 'r', '9', '07']],
      ['putAll', ['5', 'q', '100', 's', '1']],
    ]],
    ['remove all, then insert', [['remove', ['b', '__proto__', '10', 'a']], ['put', 'a', 1]]],
  ])('reads as the plain object built by the same steps: %s', (_name, ops) => {
    let plain = start();
    let map: Map = start();
    const versions: [Map, Map][] = [];
    for (const op of ops) {
      plain = plainStep(plain, op);
      map = persistentStep(map, op);
      expect(isRecordMap(map)).toBe(true);
      expect(reads(map)).toEqual(reads(plain));
      expect(map).toEqual(plain);
      versions.push([map, plain]);
    }
    // Every earlier version still reads as it did.
    for (const [m, p] of versions) expect(reads(m)).toEqual(reads(p));
  });

  it.each<[string, () => Map | undefined]>([
    ['from nothing', () => undefined],
    ['from a plain map, which stays underneath', start],
  ])('keeps every version of random edits %s, branching from old versions as undo then edit does', (_name, first) => {
    let seed = 7;
    const random = (n: number) => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return (seed >>> 8) % n;
    };
    // Far more ids touched than held at once, so the slots outgrow the size and new lineages start.
    const pool = [...PROBES, 'c', 'd', '3', '42', ...Array.from({ length: 200 }, (_, i) => `x${i}`)];
    const versions: [Map | undefined, Map][] = [[first(), first() ?? {}]];
    let removals = 0;
    for (let step = 0; step < 1500; step++) {
      const [from, plainFrom] = versions[random(10) === 0 ? random(versions.length) : versions.length - 1];
      const id = pool[random(2) === 0 ? random(pool.length) : random(PROBES.length)];
      const op: Op = random(4) === 0 ? ['remove', [id, pool[random(pool.length)]]] : ['put', id, step];
      if (op[0] === 'remove' && op[1].some((r) => Object.hasOwn(plainFrom, r))) removals++;
      versions.push([persistentStep(from, op), plainStep(plainFrom, op)]);
    }
    expect(removals).toBeGreaterThan(100);
    expect(Math.max(...versions.map(([, p]) => Object.keys(p).length))).toBeGreaterThan(25);
    for (const [m, p] of versions) if (m) expect(reads(m)).toEqual(reads(p));
  });

  it('reads right across many ids removed, which start a new lineage, and keeps the versions before', () => {
    const ids = Array.from({ length: 300 }, (_, i) => `id${i}`);
    const full = putRecords(undefined, ids.map((id, i) => [id, { v: i }]));
    const kept = withoutRecords(full, ids.slice(0, 290));
    const again = putRecords(kept, [['id5', { v: -5 }], ['id299', { v: -1 }]]);
    expect(Object.entries(again)).toEqual([
      ...ids.slice(290, 299).map((id, i) => [id, { v: 290 + i }]),
      ['id299', { v: -1 }],
      ['id5', { v: -5 }],
    ]);
    expect(Object.keys(full)).toEqual(ids);
    expect([mapSize(kept), ownRecord(kept, 'id5'), full.id5]).toEqual([10, undefined, { v: 5 }]);
  });

  it('changedIds names the records two versions of one map differ in, either way, and null for other pairs', () => {
    const ids = Array.from({ length: 1500 }, (_, i) => `n${i}`);
    const base = putRecords(Object.fromEntries(ids.map((id, i) => [id, { v: i }])), []);
    let dragged = base;
    for (const [step, id] of ['n3', 'n700', 'n3', 'n1499'].entries()) dragged = putRecords(dragged, [[id, { v: -step }]]);
    const back = putRecords(dragged, [['n700', base.n700]]);
    expect(changedIds(dragged, base)?.sort()).toEqual(['n1499', 'n3', 'n700']);
    expect(changedIds(base, dragged)?.sort()).toEqual(['n1499', 'n3', 'n700']);
    expect(changedIds(base, back)?.sort()).toEqual(['n1499', 'n3']);
    expect(changedIds(dragged, dragged)).toEqual([]);
    const grown = putRecords(dragged, [['new', { v: 0 }]]);
    expect([changedIds(dragged, grown), changedIds(base, putRecords(Object.fromEntries(ids.map((id) => [id, base[id]])), []))])
      .toEqual([null, null]);
    expect(changedIds(plainMap(base), base)).toBeNull();
  });

  it('lists a plain map\'s keys only when they are first read, not for the edits that replace its records', () => {
    let listed = 0;
    const plain = Object.fromEntries(Array.from({ length: 50 }, (_, i) => [`k${i}`, { v: i }]));
    const counted = new Proxy(plain, { ownKeys: (t) => (listed++, Reflect.ownKeys(t)) });
    const first = putRecords(counted, [['k3', { v: -3 }]]);
    const second = putRecords(first, [['k40', { v: -40 }], ['k3', { v: 3 }]]);
    expect([listed, second.k40, ownRecord(second, 'k3'), ownRecord(first, 'k40')]).toEqual([0, { v: -40 }, { v: 3 }, { v: 40 }]);
    expect(Object.keys(second)).toEqual(Object.keys(plain));
    expect(listed).toBe(1);
    expect(mapKeys(first)).toBe(mapKeys(second));
    expect(listed).toBe(1);
  });

  it('shares what an edit leaves alone: the key list on replace, the records always', () => {
    const map = putRecords(start(), []);
    const moved = putRecords(map, [['a', { v: 0 }]]);
    expect(mapKeys(moved)).toBe(mapKeys(map));
    expect(moved.b).toBe(map.b);
    expect(map.a).toEqual({ v: 4 });
    expect(mapKeys(putRecords(map, [['n', { v: 0 }]]))).not.toBe(mapKeys(map));
    expect(withoutRecords(map, ['missing'])).toBe(map);
  });

  it('refuses writes, and leaves structured clone to its plain copy', () => {
    const map = putRecords(start(), []);
    expect(() => { map.a = { v: 1 }; }).toThrow(TypeError);
    expect(() => { delete map.a; }).toThrow(TypeError);
    expect(() => Object.defineProperty(map, 'q', { value: 1 })).toThrow(TypeError);
    expect(map.a).toEqual({ v: 4 });
    expect(() => structuredClone(map)).toThrow();
    const copy = plainMap(map);
    expect(isRecordMap(copy)).toBe(false);
    expect(structuredClone(copy)).toEqual(start());
    expect(Object.keys(structuredClone(copy))).toEqual(Object.keys(start()));
  });

  it('plainDocument replaces persistent maps only, sharing records and leaving plain documents as they are', () => {
    const doc = {
      docVersion: 1, id: 'd', name: 'd', nodes: { n: { type: 's', x: 0, y: 0, label: 'n' } }, edges: {},
      meta: { createdAt: '2020-01-01T00:00:00.000Z', modifiedAt: '2020-01-01T00:00:00.000Z' },
    } as Document;
    expect(plainDocument(doc)).toBe(doc);
    const edited = { ...doc, nodes: putRecords(doc.nodes, [['m', { type: 's', x: 1, y: 1, label: 'm' }]]) };
    const plain = plainDocument(edited);
    expect(isRecordMap(plain.nodes)).toBe(false);
    expect(plain.edges).toBe(doc.edges);
    expect(plain.nodes.n).toBe(doc.nodes.n);
    expect(structuredClone(plain)).toEqual(edited);
  });
});
