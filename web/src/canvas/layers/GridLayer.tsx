import { memo, type Ref } from 'react';
import type { ViewTransform } from '../../store/uiTypes';
import { viewTransform } from './useDrawnView';

/**
 * The dot grid and the major grid, on their own layer under the items: mounting or moving an item
 * never paints the grid again. It takes no pointer events; the items' layer has its own hit area.
 */
export const GridLayer = memo(function GridLayer({ view, layerRef }: { view: ViewTransform; layerRef: Ref<SVGSVGElement> }) {
  return (
    <svg className="canvas-grid" ref={layerRef} aria-hidden="true">
      <defs>
        <pattern id="dots" width={24} height={24} patternUnits="userSpaceOnUse">
          <circle className="grid-dot" cx={1} cy={1} r={1} />
        </pattern>
        <pattern id="majorGrid" width={120} height={120} patternUnits="userSpaceOnUse">
          <path className="grid-major" d="M120 0H0V120" />
        </pattern>
      </defs>
      <g transform={viewTransform(view)}>
        <rect x={-16000} y={-16000} width={32000} height={32000} fill="url(#majorGrid)" />
        <rect x={-16000} y={-16000} width={32000} height={32000} fill="url(#dots)" />
      </g>
    </svg>
  );
});
