import { isEditableTarget } from '../../shared/editableTarget';
import { usePrompt } from '../../shared/prompt';
import type { MindLayoutEntry } from './mindLayout';
import { sideNeighbour, verticalNeighbour } from './mindNav';

export type MindKeyAction =
  | { kind: 'child' }
  | { kind: 'sibling' }
  | { kind: 'delete'; parent: string }
  | { kind: 'edit' }
  | { kind: 'select'; id: string }
  | { kind: 'type'; text: string }
  /** A key of the map that does nothing here; its default is still cancelled. */
  | { kind: 'none' };

type KeyLike = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'altKey' | 'target'>;

/**
 * What a key does to the selected topic, or null when the map does not take it: with Cmd or Ctrl held,
 * from a text field, behind a dialog, on a focused button, or when the selected topic is not shown.
 */
export function mindKeyAction(
  e: KeyLike,
  selected: string,
  entries: readonly MindLayoutEntry[],
  byId: ReadonlyMap<string, MindLayoutEntry>,
): MindKeyAction | null {
  if (e.ctrlKey || e.metaKey || isEditableTarget(e.target) || usePrompt.getState().req) return null;
  if (e.target instanceof HTMLButtonElement) return null;
  const at = byId.get(selected);
  if (!at) return null;
  const root = at.n.parent === null;
  switch (e.key) {
    case 'Tab':
      return { kind: 'child' };
    case 'Enter':
      return root ? { kind: 'child' } : { kind: 'sibling' };
    case 'Backspace':
    case 'Delete':
      return root ? { kind: 'none' } : { kind: 'delete', parent: at.n.parent! };
    case 'F2':
    case ' ':
      return { kind: 'edit' };
    case 'ArrowUp':
    case 'ArrowDown': {
      const id = verticalNeighbour(entries, at, e.key === 'ArrowUp' ? -1 : 1);
      return id ? { kind: 'select', id } : { kind: 'none' };
    }
    case 'ArrowRight':
    case 'ArrowLeft': {
      const id = sideNeighbour(entries, byId, at, e.key === 'ArrowRight' ? 1 : -1);
      return id ? { kind: 'select', id } : { kind: 'none' };
    }
  }
  if ([...e.key].length === 1 && !e.altKey) return { kind: 'type', text: e.key };
  return null;
}
