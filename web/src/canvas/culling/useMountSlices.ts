import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { useUi } from '../../store/useUi';
import type { Rect } from '../marqueeSelection';
import { heldOf, needsSlices, nextSlice, type Held, type SlicedLists } from './mountSlices';

const NONE: Held = { nodes: new Set(), edges: new Set(), texts: new Set() };
/** A zoom counts as going on until the zoom has rested this long; slices wait for it. */
export const ZOOM_REST_MS = 150;

/**
 * The views mounted so far while a new window is mounted in slices (`mountSlices`), or null when every
 * shown view is mounted. Slices start when the view comes back from the far zoom, and when a zoom asks
 * for a window of another size (a pan keeps the size and mounts its windows as transitions) whose
 * newcomers come to more than a slice; they start from the views the last commit mounted. While the
 * zoom goes on no slice is added, as the next step may ask for another window again; once it has
 * rested, one slice a frame. The far zoom mounts its own few views over its picture, so there the
 * slices stop.
 */
export function useMountSlices(shown: SlicedLists, win: Rect | null | undefined, far: boolean): Held | null {
  // Kept in a ref and set as the window changes, as the shown lists are (`useShownItems`): a state set
  // while rendering would render the canvas twice over the same refs.
  const slices = useRef<{ win: Rect | null | undefined; held: Held | null }>({ win, held: null });
  const [, redraw] = useState(0);
  // The lists of the last commit, which mounted them all outside the slices and the far zoom (the far
  // zoom only its few), and from which the next slice is taken.
  const committed = useRef<{ lists: SlicedLists; far: boolean }>({ lists: shown, far });
  const zoomedAt = useRef(-Infinity);

  useEffect(
    () =>
      useUi.subscribe((s, prev) => {
        if (s.view.z !== prev.view.z) zoomedAt.current = performance.now();
      }),
    [],
  );

  const state = slices.current;
  if (state.win !== win) {
    const last = committed.current;
    const resized = !!win && !!state.win && (win.w !== state.win.w || win.h !== state.win.h);
    let next: Held | null = null;
    if (!far && win) {
      if (state.held && !last.far) next = state.held;
      else if (last.far) next = needsSlices(shown, NONE) ? NONE : null;
      else if (resized) {
        const before = heldOf(last.lists);
        if (needsSlices(shown, before)) next = before;
      }
    }
    slices.current = { win, held: next };
  }
  const held = far || !win ? null : slices.current.held;

  useLayoutEffect(() => {
    committed.current = { lists: shown, far };
  });

  useEffect(() => {
    if (!held) return;
    let frame = 0;
    const step = () => {
      if (performance.now() - zoomedAt.current < ZOOM_REST_MS) frame = requestAnimationFrame(step);
      else {
        const s = slices.current;
        if (s.held) slices.current = { ...s, held: nextSlice(s.held, committed.current.lists) };
        redraw((n) => n + 1);
      }
    };
    frame = requestAnimationFrame(step);
    return () => cancelAnimationFrame(frame);
  }, [held]);

  return held;
}
