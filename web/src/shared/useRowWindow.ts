import { useEffect, useLayoutEffect, useRef, useState, type RefObject } from 'react';
import { rowWindow, type RowWindow } from './rowWindow';

/** Rows mounted beyond each edge of the scrolled view, in px. */
const MARGIN_PX = 800;
/** The band the first render mounts, before the view has been measured. */
const FIRST_BAND = { top: 0, bottom: 1200 };

/** The nearest ancestor that scrolls vertically; the page's scroller when none does. */
function scrollerOf(el: HTMLElement): HTMLElement {
  for (let at = el.parentElement; at; at = at.parentElement) {
    const { overflowY } = getComputedStyle(at);
    if (overflowY === 'auto' || overflowY === 'scroll') return at;
  }
  return (document.scrollingElement as HTMLElement | null) ?? document.documentElement;
}

/**
 * Which of `count` rows of a long list inside a scrolling panel to mount: those in view and a margin
 * around it, as the panel scrolls or resizes. Rows not yet drawn count as `estimate` px, or as the
 * mean of those measured so far; each drawn row's height is measured after it is laid out, and a row
 * above the view that turns out taller or shorter moves the panel's scroll by as much, so what is in
 * view stays put. The list element (`ref`) holds the mounted rows between spacers of `before` and
 * `after` px, children marked `data-spacer`. The rows mount a frame after the list: a list that comes
 * with a key's change (the document sheet after a delete) leaves that frame to the change, not to
 * laying out and measuring its rows.
 */
export function useRowWindow(count: number, estimate: number): RowWindow & { ref: RefObject<HTMLDivElement> } {
  const ref = useRef<HTMLDivElement>(null);
  const measured = useRef<number[]>([]);
  const [band, setBand] = useState(FIRST_BAND);
  const [, setMeasures] = useState(0);
  const [mounted, setMounted] = useState(false);
  useEffect(() => {
    const frame = requestAnimationFrame(() => setMounted(true));
    return () => cancelAnimationFrame(frame);
  }, []);

  const known = measured.current;
  let sum = 0;
  let n = 0;
  for (let i = 0; i < Math.min(count, known.length); i++) {
    if (known[i] > 0) {
      sum += known[i];
      n++;
    }
  }
  const guess = n > 0 ? sum / n : estimate;
  const heights = new Float64Array(count);
  for (let i = 0; i < count; i++) heights[i] = known[i] > 0 ? known[i] : guess;
  const win = mounted ? rowWindow(heights, band.top, band.bottom) : rowWindow(heights, 0, -1);

  const latest = useRef({ win, heights });
  latest.current = { win, heights };
  const scroller = useRef<HTMLElement | null>(null);

  /** The band to mount for the view as it is now, in px from the list's top. */
  const bandNow = (list: HTMLElement, view: HTMLElement) => {
    const top = list.getBoundingClientRect().top - view.getBoundingClientRect().top;
    return { top: -top - MARGIN_PX, bottom: -top + view.clientHeight + MARGIN_PX };
  };
  const moves = (b: typeof band) => {
    const { win: w, heights: h } = latest.current;
    const next = rowWindow(h, b.top, b.bottom);
    return next.start !== w.start || next.end !== w.end;
  };

  // After each render: the drawn rows measured, the scroll kept on what is in view, the band brought to the view.
  useLayoutEffect(() => {
    const list = ref.current;
    if (!list || !mounted) return;
    const view = (scroller.current ??= scrollerOf(list));
    // From one row's top to the next, so margins count.
    const rows = [...list.children].filter((c) => !c.hasAttribute('data-spacer')) as HTMLElement[];
    const tops = rows.map((r) => r.getBoundingClientRect().top);
    const viewTop = view.getBoundingClientRect().top;
    let changed = false;
    let shift = 0;
    rows.forEach((row, k) => {
      const i = win.start + k;
      const h = k + 1 < rows.length ? tops[k + 1] - tops[k] : row.getBoundingClientRect().height + parseFloat(getComputedStyle(row).marginBottom || '0');
      if (!(h > 0) || Math.abs((measured.current[i] ?? 0) - h) < 0.5) return;
      if (tops[k] + h <= viewTop) shift += h - heights[i];
      measured.current[i] = h;
      changed = true;
    });
    if (shift !== 0) view.scrollTop += shift;
    if (changed) setMeasures((m) => m + 1);
    const next = bandNow(list, view);
    if (changed || moves(next)) setBand(next);
  });

  // Scrolls and resizes of the panel, for as long as the list is mounted.
  useLayoutEffect(() => {
    const list = ref.current;
    if (!list) return;
    const view = (scroller.current ??= scrollerOf(list));
    const onScroll = () => {
      const b = bandNow(list, view);
      if (moves(b)) setBand(b);
    };
    view.addEventListener('scroll', onScroll, { passive: true });
    // Another width wraps the rows' texts anew: the drawn ones are measured again.
    let width = view.clientWidth;
    const resized = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(() => {
      if (view.clientWidth !== width) {
        width = view.clientWidth;
        measured.current = [];
        setMeasures((m) => m + 1);
      }
      onScroll();
    });
    resized?.observe(view);
    return () => {
      view.removeEventListener('scroll', onScroll);
      resized?.disconnect();
    };
  }, []);

  return { ...win, ref };
}
