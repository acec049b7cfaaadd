import { memo } from 'react';

/**
 * The major grid, then the dot grid over it, first in the items' group and so in the same painted layer:
 * while the view moves the compositor draws one picture, not a grid layer and an items layer over it,
 * which halves its per-frame work in software compositing. The rectangles (`gridArea`) also take the
 * presses on empty canvas.
 */
export const GridLayer = memo(function GridLayer({ x, y, w, h }: { x: number; y: number; w: number; h: number }) {
  return (
    <>
      <rect className="grid-fill" x={x} y={y} width={w} height={h} fill="url(#majorGrid)" />
      <rect className="grid-fill" x={x} y={y} width={w} height={h} fill="url(#dots)" />
    </>
  );
});
