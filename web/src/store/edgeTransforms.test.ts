import { describe, expect, it } from 'vitest';
import { reversedEdge, shiftedBends } from './edgeTransforms';
import { edge } from './testDoc';

describe('reversedEdge', () => {
  const a = { x: 1, y: 1 }, b = { x: 2, y: 2 }, c = { x: 3, y: 3 };

  it.each([
    ['fromPos only', edge('n1', 'n2', { fromPos: 0.2 }), { toPos: 0.2 }, ['fromPos']],
    ['toPos only', edge('n1', 'n2', { toPos: 0.7 }), { fromPos: 0.7 }, ['toPos']],
    ['both fractions', edge('n1', 'n2', { fromPos: 0.1, toPos: 0.9 }), { fromPos: 0.9, toPos: 0.1 }, []],
    ['no fractions', edge('n1', 'n2'), {}, ['fromPos', 'toPos']],
  ])('%s', (_name, e, expected, absent) => {
    const r = reversedEdge(e);
    expect(r).toMatchObject({ from: 'n2', to: 'n1', fromSide: 'left', toSide: 'right', ...expected });
    for (const key of absent) expect(key in r).toBe(false);
  });

  it('reverses the bends, keeps via and label offset, and twice is the identity', () => {
    const e = edge('n1', 'n2', { fromSide: 'top', toSide: 'bottom', fromPos: 0.3, points: [a, b, c],
      via: { x: 9, y: 9 }, labelOffset: { x: 4, y: -4 }, label: 'calls' });
    const r = reversedEdge(e);
    expect(r.points).toEqual([c, b, a]);
    expect(e.points).toEqual([a, b, c]);
    expect(r).toMatchObject({ via: { x: 9, y: 9 }, labelOffset: { x: 4, y: -4 }, label: 'calls', fromSide: 'bottom' });
    expect(reversedEdge(r)).toEqual(e);
  });
});

describe('shiftedBends', () => {
  it('returns the same record when there is nothing to shift', () => {
    const e = edge('a', 'b', { points: [] });
    expect(shiftedBends(e, 5, 5)).toBe(e);
  });

  it('moves every point and the via', () => {
    const e = edge('a', 'b', { points: [{ x: 0, y: 0 }, { x: 10, y: 20 }], via: { x: 1, y: 2 } });
    expect(shiftedBends(e, 5, -5)).toMatchObject({
      points: [{ x: 5, y: -5 }, { x: 15, y: 15 }], via: { x: 6, y: -3 },
    });
    expect(e.points![0]).toEqual({ x: 0, y: 0 });
  });
});
