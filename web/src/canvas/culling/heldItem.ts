import type { ItemKind } from '../canvasPoint';

/**
 * The item whose view a multi-selection drag was pressed on. Its element holds the pointer capture, so
 * it stays mounted wherever the drag carries it; the rest of the selection mounts only near the view,
 * as a select all of a large diagram would otherwise mount every item.
 */
export interface HeldItem {
  kind: ItemKind;
  id: string;
}

let held: HeldItem | null = null;
const listeners = new Set<() => void>();

export function subscribeHeldItem(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export const heldItem = (): HeldItem | null => held;

/** Holds the item, or lets go of the one held (null). */
export function holdItem(item: HeldItem | null): void {
  if (held === item || (held && item && held.kind === item.kind && held.id === item.id)) return;
  held = item;
  listeners.forEach((l) => l());
}
