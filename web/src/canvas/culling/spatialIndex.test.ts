import { describe, expect, it } from 'vitest';
import type { Rect } from '../marqueeSelection';
import { SpatialIndex } from './spatialIndex';
import { meets } from './viewportCulling';

/** A small deterministic generator, so a failure repeats. */
function rng(seed: number): () => number {
  let s = seed;
  return () => (s = (s * 1103515245 + 12345) % 2147483648) / 2147483648;
}

const rectAt = (r: () => number): Rect => {
  const kind = r();
  // Mostly node-sized, some long edges, a few across the whole field, some at negative places.
  const w = kind < 0.8 ? 50 + r() * 300 : kind < 0.97 ? r() * 6000 : 3e6;
  const h = kind < 0.8 ? 40 + r() * 200 : kind < 0.97 ? r() * 4000 : 2e6;
  return { x: (r() - 0.3) * 20000, y: (r() - 0.3) * 15000, w, h };
};

describe('SpatialIndex', () => {
  it('lists exactly the ids whose extent meets the window, in map order, through edits, adds and removals', () => {
    const r = rng(42);
    let map: Record<string, Rect | null> = {};
    for (let i = 0; i < 600; i++) map[`i${i}`] = r() < 0.05 ? null : rectAt(r);
    const index = new SpatialIndex();
    let keys = Object.keys(map);
    index.sync(keys, (id) => map[id]);
    const expectMatches = () => {
      for (let q = 0; q < 40; q++) {
        const win = { x: (r() - 0.3) * 20000, y: (r() - 0.3) * 15000, w: r() * 5000, h: r() * 3000 };
        const expected = keys.filter((id) => map[id] !== null && meets(map[id]!, win));
        expect(index.candidates(win)).toEqual(expected);
      }
      expect(index.candidates(null)).toEqual(keys.filter((id) => map[id] !== null));
    };
    expectMatches();

    // Records replaced in place (moves of every size, some becoming undrawn or drawn again).
    for (let round = 0; round < 3; round++) {
      const touched = keys.filter(() => r() < 0.2);
      map = { ...map };
      for (const id of touched) map[id] = r() < 0.1 ? null : r() < 0.5 ? rectAt(r) : map[id] && { ...map[id]!, x: map[id]!.x + 30 };
      index.update(touched, (id) => map[id]);
      expectMatches();
    }

    // Ids removed and added: a new key list.
    const next: Record<string, Rect | null> = {};
    for (const id of keys) if (r() > 0.3) next[id] = map[id];
    for (let i = 0; i < 100; i++) next[`new${i}`] = rectAt(r);
    map = next;
    keys = Object.keys(map);
    index.sync(keys, (id) => map[id]);
    expectMatches();
  });

  it('edit brings the index to the map after ids were put in, replaced and removed, as sync would', () => {
    const r = rng(7);
    let map: Record<string, Rect | null> = {};
    for (let i = 0; i < 400; i++) map[`i${i}`] = r() < 0.05 ? null : rectAt(r);
    const index = new SpatialIndex();
    index.sync(Object.keys(map), (id) => map[id]);
    for (let round = 0; round < 6; round++) {
      const keys = Object.keys(map);
      const gone = keys.filter(() => r() < 0.1);
      const moved = keys.filter((id) => !gone.includes(id) && r() < 0.1);
      const next: Record<string, Rect | null> = {};
      for (const id of keys) if (!gone.includes(id)) next[id] = moved.includes(id) ? rectAt(r) : map[id];
      const added = Array.from({ length: 1 + Math.floor(r() * 50) }, (_, i) => `r${round}n${i}`);
      for (const id of added) next[id] = r() < 0.05 ? null : rectAt(r);
      map = next;
      // Touched ids in no particular order, one named twice.
      const touched = [...added.reverse(), ...gone, ...moved, added[0]];
      expect(index.edit(Object.keys(map), touched, (id) => id in map, (id) => map[id])).toBe(true);
      const reference = new SpatialIndex();
      reference.sync(Object.keys(map), (id) => map[id]);
      for (let q = 0; q < 30; q++) {
        const win = { x: (r() - 0.3) * 20000, y: (r() - 0.3) * 15000, w: r() * 5000, h: r() * 3000 };
        expect(index.candidates(win)).toEqual(reference.candidates(win));
      }
      expect(index.candidates(null)).toEqual(reference.candidates(null));
    }
    // An index key goes before the others in map order, which only sync can place.
    const withIndexKey = { '5': rectAt(r), ...map };
    expect(index.edit(Object.keys(withIndexKey), ['5'], (id) => id in withIndexKey, (id) => withIndexKey[id as keyof typeof withIndexKey])).toBe(false);
  });

  it('keeps the ids an edit puts in for later out of every window until settle places them, as sync would', () => {
    const r = rng(11);
    const map: Record<string, Rect | null> = {};
    for (let i = 0; i < 300; i++) map[`i${i}`] = rectAt(r);
    const index = new SpatialIndex();
    index.sync(Object.keys(map), (id) => map[id]);
    const before = { ...map };
    const added = Array.from({ length: 200 }, (_, i) => `p${i}`);
    for (const id of added) map[id] = rectAt(r);
    const moved = 'i3';
    map[moved] = rectAt(r);
    const extentOf = (id: string) => {
      if (!(id in map)) throw new Error(`asked for ${id}, which the map no longer holds`);
      return map[id];
    };
    expect(index.edit(Object.keys(map), [...added, moved], (id) => id in map, extentOf, true)).toBe(true);
    const reference = (m: Record<string, Rect | null>) => {
      const out = new SpatialIndex();
      out.sync(Object.keys(m), (id) => m[id]);
      return out;
    };
    const wins = Array.from({ length: 30 }, () => ({ x: (r() - 0.3) * 20000, y: (r() - 0.3) * 15000, w: r() * 5000, h: r() * 3000 }));
    // Until settled: the old items (the moved one at its new place), none of the new ones but as extra ids.
    const waiting = reference({ ...before, [moved]: map[moved] });
    for (const win of wins) expect(index.candidates(win)).toEqual(waiting.candidates(win));
    expect(index.candidates(wins[0], ['p5'])).toEqual([...waiting.candidates(wins[0]), 'p5']);
    expect([index.waiting, index.isUnplaced('p5'), index.isUnplaced(moved)]).toEqual([true, true, false]);
    expect(index.settle(-Infinity)).toBe(false);

    // Some of the new ids go again before they are placed: settle passes them by.
    const gone = added.filter((_, i) => i % 3 === 0);
    for (const id of gone) delete map[id];
    expect(index.edit(Object.keys(map), gone, (id) => id in map, extentOf)).toBe(true);
    expect(index.settle(Infinity)).toBe(true);
    expect(index.waiting).toBe(false);
    const settled = reference(map);
    for (const win of wins) expect(index.candidates(win)).toEqual(settled.candidates(win));
    expect(index.candidates(null)).toEqual(settled.candidates(null));
  });

  it('adds the extra ids it holds wherever they are, and nothing it does not hold', () => {
    const map: Record<string, Rect> = { far: { x: 9000, y: 9000, w: 10, h: 10 }, near: { x: 0, y: 0, w: 10, h: 10 }, b: { x: 5, y: 5, w: 1, h: 1 } };
    const index = new SpatialIndex();
    index.sync(Object.keys(map), (id) => map[id]);
    expect(index.candidates({ x: 0, y: 0, w: 100, h: 100 }, ['far', 'gone'])).toEqual(['far', 'near', 'b']);
    expect(index.candidates({ x: -500, y: -500, w: 10, h: 10 }, ['b'])).toEqual(['b']);
  });
});
