// Key lists per map object: each version of a map is listed once however many callers compare it.
// Store maps are copied on change, never changed in place, so a list stays true for its object.
const keyLists = new WeakMap<object, string[]>();
let last: { prev: object; next: object; result: string[] | null } | null = null;

/** The map's keys in map order, listed once per map object. */
export function keysOf(map: Readonly<Record<string, unknown>>): string[] {
  let keys = keyLists.get(map);
  if (!keys) {
    keys = Object.keys(map);
    keyLists.set(map, keys);
  }
  return keys;
}

/**
 * The ids whose records differ between two versions of a record map holding the same ids in the same
 * order, or null when the ids or their order differ. One pass of lookups, no per-record work; the
 * last answer is kept for the next caller asking about the same pair.
 */
export function changedRecords<T>(prev: Readonly<Record<string, T>>, next: Readonly<Record<string, T>>): string[] | null {
  if (prev === next) return [];
  if (last && last.prev === prev && last.next === next) return last.result && last.result.slice();
  const a = keysOf(prev);
  const b = keysOf(next);
  let result: string[] | null = [];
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
