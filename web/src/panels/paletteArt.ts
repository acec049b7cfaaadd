import { useLayoutEffect, useState, type RefObject } from 'react';

/**
 * How many catalogue sections, from the top, draw their icons' art. The palette opens with only the
 * sections in its view drawn and the rest once the window has had its first frame: parsing and laying
 * out the hundred-odd pictures below the fold held that frame back. An undrawn item keeps its size
 * (`PaletteItem`'s blank picture), so the scroll range and every position stay as they are.
 */
export function useDrawnSections(palette: RefObject<HTMLElement>): number {
  const [drawn, setDrawn] = useState(0);
  useLayoutEffect(() => {
    const el = palette.current;
    if (!el) return;
    // Measured before the first paint; the update it makes is drawn in that same frame.
    const bottom = el.getBoundingClientRect().bottom;
    const inView = [...el.querySelectorAll('.pal-catalogue')].filter((s) => s.getBoundingClientRect().top <= bottom);
    setDrawn(inView.length);
    let timer: ReturnType<typeof setTimeout> | undefined;
    const frame = requestAnimationFrame(() => {
      // After the frame this callback precedes, and after the work the page queued for it.
      timer = setTimeout(() => setDrawn(Number.POSITIVE_INFINITY), 0);
    });
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [palette]);
  return drawn;
}
