/** Screen → canvas conversion shared by every view and gesture of the canvas. */
import type { Point } from '../geometry';
import { useUi } from '../store/useUi';
import type { SelectionRef } from '../store/useDoc';

export type ItemKind = SelectionRef['kind'];

/**
 * Where the canvas element sits on screen when no view transform moves it: the box of its container,
 * which it fills. While the view moves, the element itself is moved by the compositor (ViewGroup).
 */
export function surfaceRect(svg: Element): DOMRect {
  return (svg.parentElement ?? svg).getBoundingClientRect();
}

/** The canvas point under a pointer event, with the view read now rather than at the last render. */
export function canvasPoint(e: { clientX: number; clientY: number; currentTarget: EventTarget | null; target?: EventTarget | null }): Point {
  const from = (e.currentTarget ?? e.target) as Element | null;
  const svg = from?.closest?.('svg.canvas') ?? document.querySelector('svg.canvas');
  const r = svg ? surfaceRect(svg) : { left: 0, top: 0 };
  const { x, y, z } = useUi.getState().view;
  return { x: (e.clientX - r.left - x) / z, y: (e.clientY - r.top - y) / z };
}

export { inMulti, isSelected } from '../store/useDoc';
