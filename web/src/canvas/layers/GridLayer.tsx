import { memo } from 'react';

/**
 * The major grid, then the dot grid over it, first in the items' group and so in the same painted layer:
 * while the view moves the compositor draws one picture, not a grid layer and an items layer over it,
 * which halves its per-frame work in software compositing. The rectangles also take the presses on
 * empty canvas.
 */
export const GridLayer = memo(function GridLayer() {
  return (
    <>
      <rect className="grid-fill" x={-16000} y={-16000} width={32000} height={32000} fill="url(#majorGrid)" />
      <rect className="grid-fill" x={-16000} y={-16000} width={32000} height={32000} fill="url(#dots)" />
    </>
  );
});
