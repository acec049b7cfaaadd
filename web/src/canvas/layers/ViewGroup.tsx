import type { ReactNode } from 'react';
import { useUi } from '../../store/useUi';

/** The pan-and-zoom group: a view change re-renders it alone, its children are the canvas's same elements. */
export function ViewGroup({ children }: { children: ReactNode }) {
  const view = useUi((s) => s.view);
  return (
    <g className="canvas-view" transform={`translate(${view.x},${view.y}) scale(${view.z})`}>
      {children}
    </g>
  );
}
