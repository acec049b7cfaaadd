import type { ReactNode } from 'react';
import { useUi } from '../../store/useUi';

interface Props {
  /** The fit button's title and action; the diagram's fit by default. */
  fitTitle?: string;
  onFit?: () => void;
  /** Buttons after the fit button. */
  children?: ReactNode;
}

/** Zoom out, the zoom level (resets to 100 %), zoom in and fit, at the canvas's bottom right. */
export function ZoomControls({ fitTitle = 'fit view (F)', onFit, children }: Props) {
  const z = useUi((s) => s.view.z);
  const ui = useUi.getState;
  return (
    <div className="zoom-controls">
      <button title="zoom out" onClick={() => ui().zoomTo(z / 1.2)}>
        −
      </button>
      <button className="zoom-pct" title="reset zoom" onClick={() => ui().zoomTo(1)}>
        {Math.round(z * 100)}%
      </button>
      <button title="zoom in" onClick={() => ui().zoomTo(z * 1.2)}>
        +
      </button>
      <button title={fitTitle} onClick={onFit ?? (() => ui().fitView())}>
        ⛶
      </button>
      {children}
    </div>
  );
}
