import { useLayoutEffect, useRef, useState, useSyncExternalStore, type RefObject } from 'react';
import { useUi } from '../../store/useUi';
import { fullDrawing, subscribeFullDrawing } from './fullDrawing';
import type { Rect } from '../marqueeSelection';
import { nextWindow, visibleRect } from './viewportCulling';

/**
 * The canvas rectangle whose items the canvas mounts: `undefined` until the viewport has been measured
 * (nothing is drawn for that one pass, which never reaches the screen), `null` to draw everything (a
 * viewport without size, or an export in progress). The window changes only when the view leaves it,
 * so panning and zooming within it re-render no item.
 */
export function useCullWindow(viewport: RefObject<HTMLElement>): Rect | null | undefined {
  const [size, setSize] = useState<{ w: number; h: number } | undefined>(undefined);
  const full = useSyncExternalStore(subscribeFullDrawing, fullDrawing);
  const last = useRef<Rect | null>(null);

  useLayoutEffect(() => {
    const el = viewport.current;
    if (!el) return;
    const measure = () => {
      const r = el.getBoundingClientRect();
      setSize((s) => (s && s.w === r.width && s.h === r.height ? s : { w: r.width, h: r.height }));
    };
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const ro = new ResizeObserver(measure);
    ro.observe(el);
    return () => ro.disconnect();
  }, [viewport]);

  const win = useUi((s) => (size && size.w > 0 && size.h > 0 ? nextWindow(last.current, visibleRect(s.view, size.w, size.h)) : null));
  last.current = win;
  if (size === undefined) return undefined;
  return full ? null : win;
}
