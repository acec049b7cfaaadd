import { changedIds } from '@vantrel/document';
import { mapKeys, replacedIds } from '../../store/useDoc';

// The last answer, for the next caller asking about the same pair of maps.
let last: { prev: object; next: object; result: string[] | null } | null = null;

/** The map's keys in map order, listed once per map object. */
export const keysOf = mapKeys;

/**
 * The ids whose records differ between two versions of a record map holding the same ids in the same
 * order, or null when the ids or their order differ. One pass of lookups, no per-record work; the
 * last answer is kept for the next caller asking about the same pair.
 */
export function changedRecords<T>(prev: Readonly<Record<string, T>>, next: Readonly<Record<string, T>>): string[] | null {
  if (prev === next) return [];
  if (last && last.prev === prev && last.next === next) return last.result && last.result.slice();
  // A map the store made by replacing records names them; else two versions of one persistent map
  // (an undo across a drag) compare by their shared structure; else one pass compares the two.
  let result: string[] | null = replacedIds(prev, next);
  if (result) result = result.filter((id) => prev[id] !== next[id]);
  else result = changedIds(prev, next);
  if (result) {
    last = { prev, next, result };
    return result.slice();
  }
  const a = keysOf(prev);
  const b = keysOf(next);
  result = [];
  if (a.length !== b.length) result = null;
  else {
    for (let i = 0; i < b.length; i++) {
      const id = b[i];
      if (a[i] !== id) {
        result = null;
        break;
      }
      if (prev[id] !== next[id]) result.push(id);
    }
  }
  last = { prev, next, result };
  return result && result.slice();
}
