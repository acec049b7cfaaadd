import { startTransition, useLayoutEffect, useRef, useState, useSyncExternalStore } from 'react';
import { useUi } from '../../store/useUi';
import { fullDrawing, subscribeFullDrawing } from './fullDrawing';
import type { Rect } from '../marqueeSelection';
import { isFar } from '../far/farView';
import type { ViewportSize } from './useViewportSize';
import { nextWindow, visibleRect, windowStep } from './viewportCulling';

/** A window and when it was asked for: of two asked, the later one is drawn. */
interface Asked {
  win: Rect | undefined;
  seq: number;
  /** Whether the window was asked for at a zoom of the far picture. */
  far?: boolean;
}

/** A value that React reads synchronously: setting it re-renders its readers before the next paint. */
function syncCell<T>(initial: T) {
  let value = initial;
  const listeners = new Set<() => void>();
  return {
    get: () => value,
    set(v: T) {
      value = v;
      listeners.forEach((l) => l());
    },
    subscribe(l: () => void) {
      listeners.add(l);
      return () => void listeners.delete(l);
    },
  };
}

/**
 * The canvas rectangle whose items the canvas mounts, for a viewport of `size` (`useViewportSize`): `undefined` until the viewport has been measured
 * (nothing is drawn for that one pass, which never reaches the screen), `null` to draw everything (a
 * viewport without size, or an export in progress). The window changes only when the view nears its
 * edge or leaves it, so panning and zooming within it re-render no item. A pan that nears the edge has
 * the next window mounted as a transition, in slices between frames, while the mounted items still
 * cover the view; a view that has left the window gets the new one before the next paint.
 */
export function useCullWindow(size: ViewportSize | undefined): Rect | null | undefined {
  const full = useSyncExternalStore(subscribeFullDrawing, fullDrawing);
  const now = useRef(syncCell<Asked>({ win: undefined, seq: 0 })).current;
  const urgent = useSyncExternalStore(now.subscribe, now.get);
  const [ahead, setAhead] = useState<Asked>({ win: undefined, seq: 0 });
  const chosen = urgent.seq >= ahead.seq ? urgent : ahead;
  const drawn = useRef(chosen);
  const asked = useRef({ seq: 0, pending: 0 });

  useLayoutEffect(() => {
    drawn.current = chosen;
    if (chosen.seq >= asked.current.pending) asked.current.pending = 0;
  }, [chosen]);

  useLayoutEffect(() => {
    if (!size || size.w <= 0 || size.h <= 0) return;
    const check = () => {
      const view = useUi.getState().view;
      const visible = visibleRect(view, size.w, size.h);
      const far = isFar(view.z);
      // A zoom into or out of the far picture's range takes a window fitted to the view: one kept from
      // far zooms would mount the many items of the far view as SVG.
      const crossed = drawn.current.far !== undefined && drawn.current.far !== far;
      const step = crossed ? { kind: 'now' as const, win: nextWindow(null, visible) } : windowStep(drawn.current.win ?? null, visible);
      if (step.kind === 'keep' || (step.kind === 'ahead' && asked.current.pending)) return;
      const next = { win: step.win, seq: ++asked.current.seq, far };
      if (step.kind === 'now') {
        // Drawn at once, and taken as the window for the next check before React has committed it.
        drawn.current = next;
        now.set(next);
      } else {
        asked.current.pending = next.seq;
        startTransition(() => setAhead(next));
      }
    };
    check();
    return useUi.subscribe((s, prev) => {
      if (s.view !== prev.view) check();
    });
  }, [size, now]);

  if (size === undefined) return undefined;
  if (!(size.w > 0 && size.h > 0)) return null;
  return full ? null : chosen.win;
}
