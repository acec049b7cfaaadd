/** The press, grid-snapped move and release steps that node, note and box views share. */
import type { PointerEvent as ReactPointerEvent } from 'react';
import { useDoc, type SelectionKind } from '../../store/useDoc';
import { commitInlineEdit } from '../../store/useUi';
import { canvasPoint, inMulti } from '../canvasPoint';
import { snapToGrid, type Point } from '../../geometry';
import { holdItem } from '../culling/heldItem';

export type MoveDrag = { mode: 'move'; offX: number; offY: number; moved: boolean };
export type MultiDrag = { mode: 'multi'; lastX: number; lastY: number; moved: boolean };

/**
 * A primary press on an item's body: Shift toggles it in the multi-selection (no drag); a member of
 * the multi-selection starts a multi drag; anything else is selected alone and starts a move.
 */
export function beginItemPress(
  e: ReactPointerEvent<Element>,
  kind: SelectionKind,
  id: string,
  position: () => Point | undefined,
): MoveDrag | MultiDrag | null {
  commitInlineEdit();
  const store = useDoc.getState();
  if (e.shiftKey) {
    store.toggleMulti(kind, id);
    return null;
  }
  const p = canvasPoint(e);
  e.currentTarget.setPointerCapture(e.pointerId);
  if (inMulti(store.multi, kind, id)) {
    holdItem({ kind, id });
    return { mode: 'multi', lastX: p.x, lastY: p.y, moved: false };
  }
  store.select({ kind, id });
  const at = position();
  return at ? { mode: 'move', offX: p.x - at.x, offY: p.y - at.y, moved: false } : null;
}

/** Moves the multi-selection by whole grid steps; the first effective step records the undo point. */
export function multiStep(d: MultiDrag, p: Point): void {
  const dx = snapToGrid(p.x) - snapToGrid(d.lastX);
  const dy = snapToGrid(p.y) - snapToGrid(d.lastY);
  if (dx === 0 && dy === 0) return;
  const store = useDoc.getState();
  if (!d.moved) store.snapshot();
  d.moved = true;
  d.lastX = snapToGrid(p.x);
  d.lastY = snapToGrid(p.y);
  store.moveSelectedBy(dx, dy);
}

/**
 * The snapped new top-left corner of a moved item, or null when it stays; the first change records
 * the undo point.
 */
export function moveStep(d: MoveDrag, p: Point, cur: Point): Point | null {
  const x = snapToGrid(p.x - d.offX);
  const y = snapToGrid(p.y - d.offY);
  if (x === cur.x && y === cur.y) return null;
  if (!d.moved) useDoc.getState().snapshot();
  d.moved = true;
  return { x, y };
}

/** Records the undo point at a drag's first move, whether or not anything changes. */
export function firstMove(d: { moved: boolean }): void {
  if (!d.moved) useDoc.getState().snapshot();
  d.moved = true;
}

export function releaseCapture(e: ReactPointerEvent<Element>): void {
  holdItem(null);
  if (e.currentTarget.hasPointerCapture(e.pointerId)) e.currentTarget.releasePointerCapture(e.pointerId);
}

export type ResizeDrag = { mode: 'resize'; moved: boolean };

/**
 * A primary press on an item's resize handle selects the item alone; the item's group takes the
 * capture so its own move and up handlers drive the resize.
 */
export function beginResize(e: ReactPointerEvent<Element>, kind: SelectionKind, id: string): ResizeDrag | null {
  if (e.button !== 0) return null;
  e.stopPropagation();
  useDoc.getState().select({ kind, id });
  e.currentTarget.parentElement?.setPointerCapture(e.pointerId);
  return { mode: 'resize', moved: false };
}
