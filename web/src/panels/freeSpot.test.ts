import { describe, expect, it } from 'vitest';
import { findFreeSpot } from './freeSpot';

const DIRS = [[1, 0], [0, 1], [1, 1], [-1, 0], [0, -1], [-1, 1], [1, -1], [-1, -1]];
/** Every candidate in search order: the start, then ring by ring. */
const candidates = [[0, 0], ...Array.from({ length: 12 }, (_, k) => DIRS.map(([dx, dy]) => [dx * 90 * (k + 1), dy * 90 * (k + 1)])).flat()];

/** A 1 × 1 node at a candidate blocks a 10 × 10 rectangle there and nowhere 90 units away. */
const blockers = (points: number[][]) => Object.fromEntries(points.map(([x, y], i) => [`n${i}`, { x, y, w: 1, h: 1 }]));

describe('findFreeSpot', () => {
  it('answers the asked position on an empty canvas', () => {
    expect(findFreeSpot(-240, -150, 480, 300, {})).toEqual({ x: -240, y: -150 });
  });

  it('walks the eight directions ring by ring, in a fixed order', () => {
    expect(candidates).toHaveLength(97);
    for (let i = 1; i < candidates.length; i++) {
      const [x, y] = candidates[i];
      expect(findFreeSpot(0, 0, 10, 10, blockers(candidates.slice(0, i)))).toEqual({ x, y });
    }
  });

  it('falls back to the asked position when every candidate is taken', () => {
    expect(findFreeSpot(5, 7, 10, 10, blockers(candidates))).toEqual({ x: 5, y: 7 });
  });

  it.each([
    ['touching the 24-unit margin on the right', 174, 0, true],
    ['one unit inside the margin on the right', 173, 0, false],
    ['touching the margin below a default-size node', 0, 124, true],
    ['touching the margin on the left', -34, 0, true],
  ])('%s', (_, x, y, free) => {
    // A default-size node (150 × 100) at the origin; the rectangle is 10 × 10.
    const spot = findFreeSpot(x, y, 10, 10, { a: { x: 0, y: 0 } });
    expect(spot.x === x && spot.y === y).toBe(free);
  });

  it('lands a box 90 to the right of a covered centre, else 90 below', () => {
    expect(findFreeSpot(-10, -10, 20, 20, { c: { x: -5, y: -5, w: 10, h: 10 } })).toEqual({ x: 80, y: -10 });
    const rightTaken = { c: { x: -5, y: -5, w: 10, h: 10 }, r: { x: 85, y: -5, w: 10, h: 10 } };
    expect(findFreeSpot(-10, -10, 20, 20, rightTaken)).toEqual({ x: -10, y: 80 });
  });
});
