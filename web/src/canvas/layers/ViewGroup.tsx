import { useLayoutEffect, useRef, useState, useSyncExternalStore, type ReactNode } from 'react';
import { useUi } from '../../store/useUi';
import type { ViewTransform } from '../../store/uiTypes';
import { fullDrawing, subscribeFullDrawing } from '../culling/fullDrawing';

/** The picture is drawn again at the live view once the view has rested this long. */
const SETTLE_MS = 120;
/** A zoom further than this from the drawn scale draws the picture again at once, before it blurs. */
const MAX_SCALE_DRIFT = 1.5;
/**
 * Below this zoom the labels of nodes and edges (12.5 px and smaller) are under 4.4 screen pixels and
 * cannot be read: they are not drawn. Notes keep their text, which may be set large.
 */
export const LABEL_MIN_ZOOM = 0.35;

/**
 * The pan-and-zoom group. Its items are drawn at a settled view; while the live view moves, the
 * difference is a transform of the whole canvas element, which the compositor applies to the picture
 * already painted: a pan or zoom frame lays out and paints nothing but the items a new cull window
 * mounts. The picture is drawn again at the live view when the view rests and when the scale has
 * drifted far. An export draws every label whatever the zoom.
 */
export function ViewGroup({ children }: { children: ReactNode }) {
  const group = useRef<SVGGElement>(null);
  const [drawn, setDrawn] = useState<ViewTransform>(() => useUi.getState().view);
  const drawnRef = useRef(drawn);
  drawnRef.current = drawn;
  const full = useSyncExternalStore(subscribeFullDrawing, fullDrawing);
  const far = drawn.z < LABEL_MIN_ZOOM && !full;

  useLayoutEffect(() => {
    const svg = group.current?.ownerSVGElement;
    if (!svg) return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const follow = (view: ViewTransform) => {
      clearTimeout(timer);
      const at = drawnRef.current;
      const k = view.z / at.z;
      if (view.x === at.x && view.y === at.y && k === 1) {
        svg.style.transform = '';
        return;
      }
      if (k > MAX_SCALE_DRIFT || k < 1 / MAX_SCALE_DRIFT) {
        setDrawn(view);
        return;
      }
      svg.style.transform = `translate(${view.x - k * at.x}px, ${view.y - k * at.y}px) scale(${k})`;
      timer = setTimeout(() => setDrawn(useUi.getState().view), SETTLE_MS);
    };
    follow(useUi.getState().view);
    const stop = useUi.subscribe((s, prev) => {
      if (s.view !== prev.view) follow(s.view);
    });
    return () => {
      stop();
      clearTimeout(timer);
      svg.style.transform = '';
    };
  }, [drawn]);

  return (
    <g ref={group} className={far ? 'canvas-view canvas-far' : 'canvas-view'} transform={`translate(${drawn.x},${drawn.y}) scale(${drawn.z})`}>
      {children}
    </g>
  );
}
