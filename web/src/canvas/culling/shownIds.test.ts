import { describe, expect, it } from 'vitest';
import { changedRecords } from './changedRecords';
import { ShownIds } from './shownIds';

describe('changedRecords', () => {
  const a = { x: 1 };
  const b = { x: 2 };
  it.each<[string, Record<string, object>, string[] | null]>([
    ['the same records', { a, b }, []],
    ['one record replaced', { a, b: { x: 3 } }, ['b']],
    ['an id added', { a, b, c: a }, null],
    ['an id removed', { a }, null],
    ['the same ids in another order', { b, a }, null],
  ])('%s', (_, next, expected) => {
    expect(changedRecords<object>({ a, b }, next)).toEqual(expected);
  });
});

describe('ShownIds', () => {
  const keys = ['a', 'b', 'c', 'd'];

  it('keeps the last list when no retested id enters or leaves it, takes out one that leaves, and scans again in map order when one enters', () => {
    const shown = new Set(['b', 'd']);
    const ids = new ShownIds();
    const first = ids.scan(keys, (id) => shown.has(id));
    expect(first).toEqual(['b', 'd']);
    let scans = 0;
    const keysOf = () => {
      scans++;
      return keys;
    };
    expect(ids.retest(['a', 'b'], keysOf, (id) => shown.has(id))).toBe(first);
    expect(scans).toBe(0);
    shown.add('a');
    expect(ids.retest(['a'], keysOf, (id) => shown.has(id))).toEqual(['a', 'b', 'd']);
    shown.delete('d');
    const left = ids.retest(['d'], keysOf, (id) => shown.has(id));
    expect(left).toEqual(['a', 'b']);
    expect(scans).toBe(1);
    // The list it took 'd' out of is the one it compares with next.
    expect(ids.retest(['d', 'a'], keysOf, (id) => shown.has(id))).toBe(left);
    shown.delete('a');
    shown.add('c');
    expect(ids.retest(['a', 'c'], keysOf, (id) => shown.has(id))).toEqual(['b', 'c']);
    expect(scans).toBe(2);
  });
});
