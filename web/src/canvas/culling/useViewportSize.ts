import { useLayoutEffect, useState, type RefObject } from 'react';

export interface ViewportSize {
  w: number;
  h: number;
}

/** The viewport element's size in CSS pixels: measured before the first paint, then on each resize. */
export function useViewportSize(viewport: RefObject<HTMLElement>): ViewportSize | undefined {
  const [size, setSize] = useState<ViewportSize | undefined>(undefined);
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
  return size;
}
