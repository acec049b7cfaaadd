/** Where the context menu's panel goes once its real size is known. */

const MARGIN = 4;

export interface Spot {
  x: number;
  y: number;
}

/**
 * The panel's top-left corner in window pixels: at `at`, moved left and up as far as its measured
 * size needs to stay whole inside the window, but never past the window's top-left margin.
 */
export function keepInWindow(at: Spot, size: { w: number; h: number }, win: { w: number; h: number }): Spot {
  return {
    x: Math.max(MARGIN, Math.min(at.x, win.w - size.w - MARGIN)),
    y: Math.max(MARGIN, Math.min(at.y, win.h - size.h - MARGIN)),
  };
}
