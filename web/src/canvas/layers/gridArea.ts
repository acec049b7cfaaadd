import type { Rect } from '../marqueeSelection';

/** The grid is drawn in squares of this side, one of them centred on the origin. */
const SQUARE = 32000;
const ORIGIN = -SQUARE / 2;

const down = (v: number) => ORIGIN + Math.floor((v - ORIGIN) / SQUARE) * SQUARE;
const up = (v: number) => ORIGIN + Math.ceil((v - ORIGIN) / SQUARE) * SQUARE;

/**
 * The rectangle the grid fills: the squares the cull window meets, so the grid reaches wherever a
 * large diagram is viewed, while a view that stays in one square never changes the rectangle (and
 * so repaints nothing for it). Without a window (before the viewport is measured, or drawing
 * everything) the square around the origin.
 */
export function gridArea(win: Rect | null | undefined): Rect {
  if (!win) return { x: ORIGIN, y: ORIGIN, w: SQUARE, h: SQUARE };
  const x = down(win.x);
  const y = down(win.y);
  return { x, y, w: Math.max(SQUARE, up(win.x + win.w) - x), h: Math.max(SQUARE, up(win.y + win.h) - y) };
}
