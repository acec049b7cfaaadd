/** The rows of a list to mount, and the space the rows above and below them take. */
export interface RowWindow {
  /** The first row to mount. */
  start: number;
  /** One past the last row to mount. */
  end: number;
  /** Height of the rows before `start`, in px. */
  before: number;
  /** Height of the rows from `end` on, in px. */
  after: number;
}

/**
 * The rows, stacked from 0 with the given heights, that meet the band from `top` to `bottom` (px from
 * the list's top; a row touching an edge counts), and the heights of the rows left out on each side,
 * so spacers of those heights keep every row at its place and the list at its full height.
 */
export function rowWindow(heights: ArrayLike<number>, top: number, bottom: number): RowWindow {
  const n = heights.length;
  let y = 0;
  let start = 0;
  while (start < n && y + heights[start] < top) y += heights[start++];
  const before = y;
  let end = start;
  while (end < n && y <= bottom) y += heights[end++];
  let after = 0;
  for (let i = end; i < n; i++) after += heights[i];
  return { start, end, before, after };
}
