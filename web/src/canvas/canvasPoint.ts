/** Screen → canvas conversion shared by every view and gesture of the canvas. */
import type { Point } from './geometry';
import { useUi } from '../store/useUi';
import type { MultiSelection, SelectionRef } from '../store/useDoc';

export type ItemKind = SelectionRef['kind'];

/** The canvas point under a pointer event, with the view read now rather than at the last render. */
export function canvasPoint(e: { clientX: number; clientY: number; currentTarget: EventTarget | null; target?: EventTarget | null }): Point {
  const from = (e.currentTarget ?? e.target) as Element | null;
  const svg = from?.closest?.('svg.canvas') ?? document.querySelector('svg.canvas');
  const r = svg ? svg.getBoundingClientRect() : { left: 0, top: 0 };
  const { x, y, z } = useUi.getState().view;
  return { x: (e.clientX - r.left - x) / z, y: (e.clientY - r.top - y) / z };
}

/** Whether the single or the multi-selection holds the item; the views' narrow selectors use it. */
export function isSelected(
  s: { selection: SelectionRef | null; multi: MultiSelection | null },
  kind: ItemKind,
  id: string,
): boolean {
  if (s.selection && s.selection.kind === kind && s.selection.id === id) return true;
  return inMulti(s.multi, kind, id);
}

export function inMulti(
  multi: MultiSelection | null,
  kind: ItemKind,
  id: string,
): boolean {
  if (!multi) return false;
  const list = kind === 'node' ? multi.nodes : kind === 'edge' ? multi.edges : kind === 'text' ? multi.texts : multi.boxes;
  return list.includes(id);
}
