import { describe, expect, it } from 'vitest';
import { plainMap, type Document } from '@vantrel/document';
import { applyPatch, editedIds, mapKeys, putInCount, putRecord, putRecords, recordOf, removeRecords, replacedIds, touchDoc, updateRecord, withMap } from './docHistory';

const base = (): Document => ({
  docVersion: 1,
  id: 'd',
  name: 'd',
  nodes: { a: { type: 's', x: 0, y: 0, label: 'a' }, b: { type: 's', x: 1, y: 1, label: 'b' } },
  edges: {},
  texts: { t: { x: 0, y: 0, text: 'hi' } },
  meta: { createdAt: '2020-01-01T00:00:00.000Z', modifiedAt: '2020-01-01T00:00:00.000Z' },
});

describe('applyPatch', () => {
  it('sets keys, removes keys patched with undefined, and leaves the input alone', () => {
    const rec = { type: 's', x: 0, y: 0, label: 'a', notes: 'n' };
    const out = applyPatch(rec, { label: 'b', notes: undefined });
    expect(out).toEqual({ type: 's', x: 0, y: 0, label: 'b' });
    expect(Object.hasOwn(out, 'notes')).toBe(false);
    expect(rec.notes).toBe('n');
  });

  it('treats "__proto__" as an ordinary key', () => {
    const out = applyPatch({} as Record<string, unknown>, JSON.parse('{"__proto__": {"polluted": 1}}'));
    expect(Object.getPrototypeOf(out)).toBe(Object.prototype);
    expect(Object.keys(out)).toEqual(['__proto__']);
  });
});

describe('copy-on-write helpers', () => {
  it('updateRecord copies only the map and the record it changes', () => {
    const doc = base();
    const nodes = updateRecord(doc.nodes, 'a', (n) => ({ ...n, x: 5 }));
    expect(nodes).not.toBe(doc.nodes);
    expect(nodes.b).toBe(doc.nodes.b);
    expect(Object.keys(nodes)).toEqual(['a', 'b']);
    const next = withMap(doc, 'nodes', nodes);
    expect(next.texts).toBe(doc.texts);
    expect(next.meta).toBe(doc.meta);
  });

  it.each(['missing', 'constructor', 'toString'])('treats the unknown id %s as missing', (id) => {
    const doc = base();
    expect(recordOf(doc.nodes, id)).toBeUndefined();
    expect(updateRecord(doc.nodes, id, () => ({ type: 's', x: 0, y: 0, label: '' }))).toBe(doc.nodes);
    expect(removeRecords(doc.nodes, [id])).toBe(doc.nodes);
  });

  it('copies and puts records in the key order a spread gives, "__proto__" as an ordinary key', () => {
    const map = JSON.parse('{"b": 1, "__proto__": 2, "10": 3, "a": 4, "9": 5}') as Record<string, number>;
    const copy = plainMap(map);
    expect(copy).not.toBe(map);
    expect(Object.keys(copy)).toEqual(['9', '10', 'b', '__proto__', 'a']);
    expect(Object.getPrototypeOf(copy)).toBe(Object.prototype);
    expect(Object.entries(putRecord(map, '__proto__', 7))).toEqual([['9', 5], ['10', 3], ['b', 1], ['__proto__', 7], ['a', 4]]);
    const added = putRecord(map, '__proto__x', 8);
    expect(Object.keys(added).at(-1)).toBe('__proto__x');
    const fresh = putRecord({} as Record<string, number>, '__proto__', 1);
    expect(Object.getPrototypeOf(fresh)).toBe(Object.prototype);
    expect(Object.keys(fresh)).toEqual(['__proto__']);
    expect(putRecords(undefined, [])).toEqual({});
  });

  it('serves "constructor" as an ordinary id', () => {
    const map = putRecord({} as Record<string, number>, 'constructor', 1);
    expect(recordOf(map, 'constructor')).toBe(1);
    expect(updateRecord(map, 'constructor', (v) => v + 1)).toEqual({ constructor: 2 });
    expect(removeRecords(map, ['constructor'])).toEqual({});
  });

  it('withMap removes an optional map left empty and keeps empty nodes and edges', () => {
    const doc = base();
    const noTexts = withMap(doc, 'texts', removeRecords(doc.texts!, ['t']));
    expect('texts' in noTexts).toBe(false);
    expect(withMap(noTexts, 'texts', {})).toBe(noTexts);
    expect(withMap(doc, 'nodes', {}).nodes).toEqual({});
    expect(withMap(doc, 'nodes', doc.nodes)).toBe(doc);
  });

  it('touchDoc restamps modifiedAt on copies only', () => {
    const doc = base();
    const next = touchDoc(doc);
    expect(next.meta.modifiedAt).not.toBe(doc.meta.modifiedAt);
    expect(next.meta.modifiedAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(next.meta.createdAt).toBe(doc.meta.createdAt);
    expect(next.nodes).toBe(doc.nodes);
    expect(doc.meta.modifiedAt).toBe('2020-01-01T00:00:00.000Z');
  });
});

describe('replacedIds', () => {
  it('names the ids a chain of record replacements changed, and nothing it cannot vouch for', () => {
    const first = { a: 1, '7': 2, b: 3 } as Record<string, number>;
    const second = updateRecord(first, 'a', (v) => v + 10);
    const third = putRecord(second, 'b', 30);
    const fourth = putRecord(third, 'a', 12);
    expect(replacedIds(first, fourth)?.sort()).toEqual(['a', 'b']);
    expect(replacedIds(third, fourth)).toEqual(['a']);
    expect(replacedIds(fourth, fourth)).toEqual([]);
    // The copies share the key list, in the engine's order (index keys first), and hold the right values.
    expect(mapKeys(fourth)).toBe(mapKeys(first));
    expect([Object.keys(fourth), fourth]).toEqual([['7', 'a', 'b'], { a: 12, '7': 2, b: 30 }]);
    // Not derived this way: a new id, a removal, an unrelated map with the same content, the reverse direction.
    expect(replacedIds(first, putRecord(first, 'c', 4))).toBeNull();
    expect(replacedIds(first, removeRecords(fourth, ['b']))).toBeNull();
    expect(replacedIds(first, { ...fourth })).toBeNull();
    expect(replacedIds(fourth, first)).toBeNull();
  });

  it('editedIds also names what a chain of edits put in and removed, and nothing it cannot vouch for', () => {
    const first = { a: 1, b: 2 } as Record<string, number>;
    const grown = putRecords(first, [['c', 3], ['a', 4]]);
    const cut = removeRecords(grown, ['b', 'missing']);
    expect(editedIds(first, cut)?.sort()).toEqual(['a', 'b', 'c', 'missing']);
    expect(editedIds(grown, cut)).toEqual(['b', 'missing']);
    expect(removeRecords(cut, ['missing'])).toBe(cut);
    expect([editedIds(cut, first), editedIds(first, { ...cut })]).toEqual([null, null]);
  });

  it('putInCount counts the records of a chain of puts that added ids, and answers null for anything else', () => {
    const first = { a: 1, b: 2 } as Record<string, number>;
    const grown = putRecords(first, [['c', 3], ['d', 4]]);
    const moved = putRecord(grown, 'a', 5);
    const cut = removeRecords(moved, ['b']);
    const cases: [string, object, object, number | null][] = [
      ['one put that added ids', first, grown, 2],
      ['puts that added ids, then a replacement', first, moved, 3],
      ['replacements alone', grown, moved, null],
      ['a removal among them', first, cut, null],
      ['no edit', grown, grown, null],
      ['the reverse direction', grown, first, null],
      ['a map not made by the store', first, { ...grown }, null],
    ];
    for (const [name, prev, next, expected] of cases) expect(putInCount(prev, next), name).toBe(expected);
  });
});
