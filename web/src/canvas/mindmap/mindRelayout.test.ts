import { describe, expect, it } from 'vitest';
import { putRecords, type MindNode, type ObjColor } from '@vantrel/document';
import { seededRng } from '../../../document/src/testing/randomDocument';
import { layoutMindmap } from './mindLayout';
import { relayoutTexts } from './mindRelayout';

type MindMap = Record<string, MindNode>;
type Rng = () => number;

const pick = <T,>(rng: Rng, list: readonly T[]): T => list[Math.floor(rng() * list.length)];
const COLORS: ObjColor[] = ['blue', 'green', 'amber', 'purple', 'red', 'gray'];

/** Texts from empty to past the width cap, so widths hit both the minimum and the maximum. */
function text(rng: Rng): string {
  return 'w'.repeat(Math.floor(rng() * 60));
}

/** A random tree, some topics pinned (near where the layout would put them, so sides can flip), collapsed or coloured. */
function randomMap(rng: Rng): MindMap {
  const mind: MindMap = { root: { text: text(rng), parent: null, order: 0 } };
  const ids = ['root'];
  const size = 5 + Math.floor(rng() * 60);
  for (let i = 1; i < size; i++) {
    const parent = pick(rng, ids);
    const t: MindNode = { text: text(rng), parent, order: Math.floor(rng() * 4) };
    if (rng() < 0.15) t.x = Math.round((rng() - 0.5) * 1200);
    if (t.x !== undefined && rng() < 0.7) t.y = Math.round((rng() - 0.5) * 800);
    if (rng() < 0.05) t.collapsed = true;
    if (rng() < 0.1) t.color = pick(rng, COLORS);
    if (parent === 'root' && rng() < 0.2) t.side = pick(rng, ['left', 'right'] as const);
    const id = `t${i}`;
    mind[id] = t;
    ids.push(id);
  }
  return mind;
}

/**
 * One edit: mostly texts, decision states and notes; sometimes a change that places topics anew. Made on a
 * persistent map as the store does, or on a plain copy.
 */
function edit(rng: Rng, mind: MindMap, persistent: boolean): MindMap {
  const ids = Object.keys(mind);
  const changes: [string, MindNode][] = [];
  const edits = 1 + Math.floor(rng() * 3);
  for (let i = 0; i < edits; i++) {
    const id = pick(rng, ids);
    const t = mind[id];
    const r = rng();
    if (r < 0.6) changes.push([id, { ...t, text: text(rng) }]);
    else if (r < 0.7) changes.push([id, { ...t, state: pick(rng, ['chosen', 'rejected', undefined] as const) }]);
    else if (r < 0.75) changes.push([id, { ...t, notes: text(rng) }]);
    else if (r < 0.8) changes.push([id, { ...t, x: Math.round((rng() - 0.5) * 1200) }]);
    else if (r < 0.85) changes.push([id, { ...t, collapsed: t.collapsed ? undefined : true }]);
    else if (r < 0.9) changes.push([id, { ...t, order: t.order + 10 }]);
    else if (r < 0.95) changes.push([`n${ids.length + i}`, { text: '', parent: id, order: 9 }]);
    else changes.push([id, { ...t, color: pick(rng, COLORS) }]);
  }
  // Later changes of one topic win, as in one store write.
  return persistent ? putRecords(mind, changes) : { ...mind, ...Object.fromEntries(changes) };
}

describe('relayoutTexts', () => {
  it('gives the full layout after random edits, or declines a change that places topics', () => {
    const rng = seededRng(1407);
    let reused = 0;
    let declined = 0;
    for (let m = 0; m < 150; m++) {
      const persistent = m % 2 === 1;
      const plain = randomMap(rng);
      let mind = persistent ? putRecords(undefined, Object.entries(plain)) : plain;
      let layout = layoutMindmap(mind);
      for (let step = 0; step < 12; step++) {
        const next = edit(rng, mind, persistent);
        const full = layoutMindmap(next);
        const fast = relayoutTexts(mind, layout, next);
        if (fast === null) declined++;
        else {
          reused++;
          expect(fast).toEqual(full);
          // Views memoise on the record: every entry holds the topic's current one.
          fast.forEach((e) => expect(e.n).toBe(next[e.id]));
        }
        mind = next;
        layout = fast ?? full;
      }
    }
    // Both paths ran often enough to mean something.
    expect(reused).toBeGreaterThan(500);
    expect(declined).toBeGreaterThan(200);
  });

  it('turns a pinned child to the other side when its parent grows past it, and its branch with it', () => {
    const mind: MindMap = {
      r: { text: 'Central topic', parent: null, order: 0 },
      a: { text: 'a', parent: 'r', order: 0 },
      p: { text: 'p', parent: 'a', order: 0, x: 200, y: 40 },
      q: { text: 'q', parent: 'p', order: 0 },
    };
    const layout = layoutMindmap(mind);
    const renamed = { ...mind, a: { ...mind.a, text: 'a much longer first-level topic' } };
    const fast = relayoutTexts(mind, layout, renamed)!;
    expect(fast).toEqual(layoutMindmap(renamed));
    const side = (entries: typeof layout, id: string) => entries.find((e) => e.id === id)!.side;
    expect([side(layout, 'p'), side(layout, 'q')]).toEqual([1, 1]);
    expect([side(fast, 'p'), side(fast, 'q')]).toEqual([-1, -1]);
  });

  it('keeps the entries a rename does not move as the same objects', () => {
    const mind: MindMap = {
      r: { text: 'Central topic', parent: null, order: 0 },
      a: { text: 'a', parent: 'r', order: 0 },
      b: { text: 'b', parent: 'r', order: 1 },
      c: { text: 'c', parent: 'a', order: 0 },
    };
    const layout = layoutMindmap(mind);
    const fast = relayoutTexts(mind, layout, { ...mind, a: { ...mind.a, text: 'a renamed first-level topic' } })!;
    const byId = (entries: typeof layout) => Object.fromEntries(entries.map((e) => [e.id, e]));
    const [before, after] = [byId(layout), byId(fast)];
    expect(after.r).toBe(before.r);
    expect(after.b).toBe(before.b);
    expect(after.a).not.toBe(before.a);
    expect(after.c.x).not.toBe(before.c.x);
  });
});
