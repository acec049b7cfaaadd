import { useSyncExternalStore, type ReactNode } from 'react';
import type { ViewTransform } from '../../store/uiTypes';
import { fullDrawing, subscribeFullDrawing } from '../culling/fullDrawing';
import { FAR_ZOOM } from '../far/farView';
import { viewTransform } from './useDrawnView';

/**
 * Below this zoom the labels of nodes and edges (12.5 px and smaller) are under 4.4 screen pixels and
 * cannot be read: they are not drawn. Notes keep their text, which may be set large.
 */
export const LABEL_MIN_ZOOM = FAR_ZOOM;

/** The items' group, drawn at the view `useDrawnView` settled on; an export draws every label whatever the zoom. */
export function ViewGroup({ view, children }: { view: ViewTransform; children: ReactNode }) {
  const full = useSyncExternalStore(subscribeFullDrawing, fullDrawing);
  const far = view.z < LABEL_MIN_ZOOM && !full;
  return (
    <g className={far ? 'canvas-view canvas-far' : 'canvas-view'} transform={viewTransform(view)}>
      {children}
    </g>
  );
}
