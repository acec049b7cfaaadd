import { describe, expect, it } from 'vitest';
import type { MindNode } from '@vantrel/document';
import { countDescendants, layoutMindmap, mindAnchorY, mindNodeWidth, subtreeIds } from './mindLayout';

type Topics = Record<string, Partial<MindNode> & { parent: string | null }>;

/** Fills text and order (the key's position) for a compact fixture. */
function map(topics: Topics): Record<string, MindNode> {
  const out: Record<string, MindNode> = {};
  Object.entries(topics).forEach(([id, t], i) => {
    out[id] = { text: id, order: i, ...t } as MindNode;
  });
  return out;
}

const at = (mind: Record<string, MindNode>) => Object.fromEntries(layoutMindmap(mind).map((e) => [e.id, e]));

describe('layoutMindmap', () => {
  it('lays a lone central topic at the origin, at least 150 wide, blue', () => {
    const [root] = layoutMindmap(map({ r: { parent: null, text: 'Central topic', color: 'red' } }));
    expect(root).toMatchObject({ x: 0, y: 0, w: 150, depth: 0, side: 1, color: 'blue', childCount: 0, hiddenKids: 0 });
  });

  it('balances first-level children right, left, right, with an explicit side winning', () => {
    const e = at(map({ r: { parent: null }, a: { parent: 'r' }, b: { parent: 'r' }, c: { parent: 'r' } }));
    expect([e.a.side, e.b.side, e.c.side]).toEqual([1, -1, 1]);
    // Right column: two bands of 52 centred on the root's y.
    expect([e.a.y, e.c.y]).toEqual([-26, 26]);
    expect(e.b.y).toBe(0);
    const rootHalf = 75;
    expect(e.a.x).toBe(rootHalf + 70 + mindNodeWidth('a', 1) / 2);
    expect(e.b.x).toBe(-(rootHalf + 70 + mindNodeWidth('b', 1) / 2));

    const forced = at(map({ r: { parent: null }, a: { parent: 'r', side: 'left' }, b: { parent: 'r', side: 'left' } }));
    expect([forced.a.side, forced.b.side]).toEqual([-1, -1]);
  });

  it('colours seven first-level children through the right column, then the left', () => {
    const topics: Topics = { r: { parent: null } };
    for (let i = 1; i <= 7; i++) topics[`c${i}`] = { parent: 'r' };
    const e = at(map(topics));
    expect(['c1', 'c3', 'c5', 'c7'].map((id) => e[id].color)).toEqual(['blue', 'green', 'amber', 'purple']);
    expect(['c2', 'c4', 'c6'].map((id) => e[id].color)).toEqual(['red', 'gray', 'blue']);
  });

  it('hides what a collapsed topic holds and counts it', () => {
    const e = at(
      map({
        r: { parent: null },
        a: { parent: 'r', collapsed: true },
        b: { parent: 'a' },
        c: { parent: 'a' },
        d: { parent: 'b' },
        f: { parent: 'd' },
        g: { parent: 'c' },
      }),
    );
    expect(Object.keys(e)).toEqual(['r', 'a']);
    expect(e.a).toMatchObject({ childCount: 2, hiddenKids: 5 });
  });

  it('keeps a pinned first-level child where it was put, on its side, with its subtree beside it', () => {
    const e = at(
      map({
        r: { parent: null },
        p: { parent: 'r', x: -300, y: 40 },
        k: { parent: 'p' },
        a: { parent: 'r' },
        b: { parent: 'r' },
      }),
    );
    expect(layoutMindmap(map({ r: { parent: null }, p: { parent: 'r', x: -300, y: 40 }, k: { parent: 'p' } })).map((x) => x.id)).toEqual(['r', 'p', 'k']);
    expect(e.p).toMatchObject({ x: -300, y: 40, side: -1, color: 'blue' });
    expect(e.k.side).toBe(-1);
    expect(e.k.x).toBe(-300 - (e.p.w / 2 + 70 + e.k.w / 2));
    expect(e.k.y).toBe(40);
    // The automatic siblings close up as if the pinned one were not there: a goes right, b left.
    expect([e.a.side, e.b.side, e.a.y, e.b.y]).toEqual([1, -1, 0, 0]);
  });

  it('stacks deeper topics by their bands and draws them on the parent side', () => {
    const e = at(map({ r: { parent: null }, a: { parent: 'r' }, x: { parent: 'a' }, y: { parent: 'a' }, z: { parent: 'y' }, w: { parent: 'y' } }));
    // a's band is 52 + 104 = 156; x is centred in the first 52, y in the next 104.
    expect(e.x.y).toBe(-78 + 26);
    expect(e.y.y).toBe(-78 + 52 + 52);
    expect(e.x.color).toBe('blue');
    expect(e.z.depth).toBe(3);
  });

  it('leaves out orphans, second roots and parent cycles without failing', () => {
    const e = at(
      map({
        r: { parent: null },
        a: { parent: 'r' },
        lost: { parent: 'missing' },
        r2: { parent: null },
        under2: { parent: 'r2' },
        u: { parent: 'v' },
        v: { parent: 'u' },
      }),
    );
    expect(Object.keys(e)).toEqual(['r', 'a']);
    expect(layoutMindmap({})).toEqual([]);
  });

  it('treats "__proto__" as an ordinary topic id', () => {
    const mind = JSON.parse('{"r":{"text":"r","parent":null,"order":0},"__proto__":{"text":"p","parent":"r","order":1}}');
    expect(layoutMindmap(mind).map((e) => e.id)).toEqual(['r', '__proto__']);
  });
});

describe('topic sizes and helpers', () => {
  it.each([
    ['', 0, 150],
    ['Central topic', 0, 150],
    ['x'.repeat(50), 1, 320],
    ['abc', 1, 96],
    ['abcdefghij', 2, 95],
    ['a', 5, 54],
  ])('width of %j at depth %i is %f', (text, depth, w) => {
    expect(mindNodeWidth(text, depth)).toBeCloseTo(w, 6);
  });

  it('anchors leaf-style topics on their underline', () => {
    expect(mindAnchorY({ y: 10, depth: 1 })).toBe(10);
    expect(mindAnchorY({ y: 10, depth: 2 })).toBe(18);
  });

  it('counts descendants and collects subtrees', () => {
    const m = map({ r: { parent: null }, a: { parent: 'r' }, b: { parent: 'a' }, c: { parent: 'a' } });
    expect(countDescendants(m, 'r')).toBe(3);
    expect([...subtreeIds(m, 'a')].sort()).toEqual(['a', 'b', 'c']);
  });
});
