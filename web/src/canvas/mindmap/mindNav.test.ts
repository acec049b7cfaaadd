import { describe, expect, it } from 'vitest';
import type { MindNode } from '@vantrel/document';
import { layoutMindmap } from './mindLayout';
import { branchPath, dropTargetAt, fitMindView, sideNeighbour, verticalNeighbour, wheelZoomView } from './mindNav';

const t = (text: string, parent: string | null, order: number): MindNode => ({ text, parent, order });
const entries = layoutMindmap({
  r: t('root', null, 0),
  a: t('a', 'r', 1),
  b: t('b', 'r', 2),
  c: t('c', 'r', 3),
  a1: t('a1', 'a', 1),
});
const byId = new Map(entries.map((e) => [e.id, e]));
const at = (id: string) => byId.get(id)!;

describe('fitMindView', () => {
  it('leaves the view alone with nothing to lay out, and never zooms past 140 % or below 25 %', () => {
    expect(fitMindView([], { width: 800, height: 600 })).toBeNull();
    expect(fitMindView(entries.slice(0, 1), { width: 4000, height: 4000 })!.z).toBe(1.4);
    expect(fitMindView(entries, { width: 10, height: 10 })!.z).toBe(0.25);
  });

  it('centres the framed box, using topic centres vertically', () => {
    const [root] = entries;
    const v = fitMindView([root], { width: 1000, height: 600 })!;
    // 150 + 120 wide, 160 high: the height limits the zoom.
    expect(v.z).toBeCloseTo(1.4);
    expect(v.x + root.x * v.z).toBeCloseTo(500);
    expect(v.y + root.y * v.z).toBeCloseTo(300);
  });
});

describe('wheelZoomView', () => {
  it('keeps the point under the pointer fixed and clamps to 25–250 %', () => {
    const v = wheelZoomView({ x: 10, y: 20, z: 1 }, 110, 220, -1);
    expect(v.z).toBeCloseTo(1.08);
    expect((110 - v.x) / v.z).toBeCloseTo(100);
    expect(wheelZoomView({ x: 0, y: 0, z: 0.26 }, 0, 0, 1).z).toBe(0.25);
    expect(wheelZoomView({ x: 0, y: 0, z: 2.4 }, 0, 0, -1).z).toBe(2.5);
  });
});

describe('arrow neighbours', () => {
  it('goes up and down by vertical distance plus a third of the horizontal', () => {
    // From a (right, top): c straight below beats the root, nearer in height but far to the side; a1 is level.
    expect(verticalNeighbour(entries, at('a'), 1)).toBe('c');
    expect(verticalNeighbour(entries, at('a'), -1)).toBeNull();
    expect(verticalNeighbour(entries, at('c'), -1)).toBe('a');
  });

  it('goes to the child on that side, else the parent on that side, else nowhere', () => {
    expect(sideNeighbour(entries, byId, at('a'), 1)).toBe('a1');
    expect(sideNeighbour(entries, byId, at('a'), -1)).toBe('r');
    expect(sideNeighbour(entries, byId, at('b'), -1)).toBeNull();
    expect(sideNeighbour(entries, byId, at('b'), 1)).toBe('r');
  });
});

describe('dropTargetAt', () => {
  it('finds a topic near the pointer outside the dragged subtree', () => {
    const a = at('a');
    expect(dropTargetAt(entries, new Set(['b']), { x: a.x + a.w / 2 + 9, y: a.y + 26 })).toBe('a');
    expect(dropTargetAt(entries, new Set(['b']), { x: a.x, y: a.y - 27 })).toBeNull();
    expect(dropTargetAt(entries, new Set(['a', 'a1']), { x: a.x, y: a.y })).toBeNull();
  });
});

it('draws a branch from the parent side to the topic side with midpoint controls', () => {
  const p = { ...at('r'), x: 0, w: 100 };
  const c = { ...at('a'), x: 200, w: 60 };
  expect(branchPath(p, c, 0, 10)).toBe('M50 0C110 0 110 10 170 10');
});
