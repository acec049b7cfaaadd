import { describe, expect, it } from 'vitest';
import { rowWindow } from './rowWindow';

/** The rows that meet the band, found by stacking every row: what a list mounting all of them shows there. */
function reference(heights: number[], top: number, bottom: number) {
  const shown: number[] = [];
  let y = 0;
  heights.forEach((h, i) => {
    if (y + h >= top && y <= bottom) shown.push(i);
    y += h;
  });
  return shown;
}

describe('rowWindow', () => {
  it('mounts exactly the rows that meet the band, with spacers that keep each at its place', () => {
    let s = 7;
    const r = () => (s = (s * 1103515245 + 12345) % 2147483648) / 2147483648;
    let empty = 0;
    for (let round = 0; round < 300; round++) {
      const heights = Array.from({ length: Math.floor(r() * 60) }, () => (r() < 0.2 ? 44 : 10 + Math.floor(r() * 90)));
      const total = heights.reduce((a, b) => a + b, 0);
      const top = (r() - 0.2) * total;
      const bottom = top + r() * 400;
      const w = rowWindow(heights, top, bottom);
      const expected = reference(heights, top, bottom);
      if (expected.length === 0) empty++;
      else expect([w.start, w.end]).toEqual([expected[0], expected.at(-1)! + 1]);
      expect(w.before).toBe(heights.slice(0, w.start).reduce((a, b) => a + b, 0));
      expect(w.before + heights.slice(w.start, w.end).reduce((a, b) => a + b, 0) + w.after).toBe(total);
    }
    // Bands past either end of the list and bands inside it both came up.
    expect(empty).toBeGreaterThan(5);
    expect(empty).toBeLessThan(250);
  });

  it.each([
    ['a band over the first rows', [10, 10, 10, 10], 0, 15, { start: 0, end: 2, before: 0, after: 20 }],
    ['a row touching the band counts', [10, 10, 10, 10], 20, 20, { start: 1, end: 3, before: 10, after: 10 }],
    ['a band below the list mounts nothing and keeps its height', [10, 10], 50, 90, { start: 2, end: 2, before: 20, after: 0 }],
    ['an empty list', [], 0, 100, { start: 0, end: 0, before: 0, after: 0 }],
  ])('%s', (_name, heights, top, bottom, expected) => {
    expect(rowWindow(heights, top, bottom)).toEqual(expected);
  });
});
