import { memo } from 'react';

/**
 * The major grid and the dot grid, first in the items' group and so in the same painted layer: while
 * the view moves the compositor draws one picture, not a grid layer and an items layer over it, which
 * halves its per-frame work in software compositing. Both grids are one pattern, so a tile the items
 * change is filled once, not twice. The rectangle (`gridArea`) also takes the presses on empty canvas.
 */
export const GridLayer = memo(function GridLayer({ x, y, w, h }: { x: number; y: number; w: number; h: number }) {
  return <rect className="grid-fill" x={x} y={y} width={w} height={h} fill="url(#grid)" />;
});
