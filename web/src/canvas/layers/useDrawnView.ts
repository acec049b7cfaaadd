import { useLayoutEffect, useRef, useState, type RefObject } from 'react';
import { useUi } from '../../store/useUi';
import type { ViewTransform } from '../../store/uiTypes';
import { isFar } from '../far/farView';

/** The picture is drawn again at the live view once the view has rested this long. */
const SETTLE_MS = 120;
/** A zoom further than this from the drawn scale draws the picture again at once, before it blurs. */
const MAX_SCALE_DRIFT = 1.5;

/**
 * The view the canvas layer draws its items at. While the live view moves, the difference is a
 * transform of the layer element itself, which the compositor applies to the picture already
 * painted: a pan or zoom frame lays out and paints nothing but the items a new cull window mounts.
 * The picture is drawn again at the live view when the view rests and when the scale has drifted far.
 */
export function useDrawnView(layer: RefObject<HTMLElement | SVGElement>): ViewTransform {
  const [drawn, setDrawn] = useState<ViewTransform>(() => useUi.getState().view);
  const drawnRef = useRef(drawn);
  drawnRef.current = drawn;

  useLayoutEffect(() => {
    const el = layer.current;
    const setTransform = (t: string) => {
      if (el) el.style.transform = t;
    };
    let timer: ReturnType<typeof setTimeout> | undefined;
    const follow = (view: ViewTransform) => {
      clearTimeout(timer);
      const at = drawnRef.current;
      const k = view.z / at.z;
      if (view.x === at.x && view.y === at.y && k === 1) {
        setTransform('');
        return;
      }
      // Crossing into or out of the far picture's zooms changes what is drawn, so it is drawn at once.
      if (k > MAX_SCALE_DRIFT || k < 1 / MAX_SCALE_DRIFT || isFar(view.z) !== isFar(at.z)) {
        setDrawn(view);
        return;
      }
      setTransform(`translate(${view.x - k * at.x}px, ${view.y - k * at.y}px) scale(${k})`);
      timer = setTimeout(() => setDrawn(useUi.getState().view), SETTLE_MS);
    };
    follow(useUi.getState().view);
    const stop = useUi.subscribe((s, prev) => {
      if (s.view !== prev.view) follow(s.view);
    });
    return () => {
      stop();
      clearTimeout(timer);
      setTransform('');
    };
    // The layer ref is the canvas's own and never changes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [drawn]);

  return drawn;
}

export const viewTransform = (v: ViewTransform) => `translate(${v.x},${v.y}) scale(${v.z})`;
