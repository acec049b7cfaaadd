import { useRef } from 'react';

/**
 * The map given, or the one returned last time when it holds the same entries (values compared by
 * identity). The edge cache and the indexes take a new map of collapsed boxes for a change of every
 * edge's ends, so a paste that collapses nothing must not hand them a new empty one.
 */
export function useSameEntries<V, M extends ReadonlyMap<string, V>>(map: M, same: (a: V, b: V) => boolean = Object.is): M {
  const last = useRef(map);
  const prev = last.current;
  if (prev !== map && prev.size === map.size) {
    let equal = true;
    for (const [k, v] of map) {
      if (!prev.has(k) || !same(prev.get(k)!, v)) {
        equal = false;
        break;
      }
    }
    if (equal) return prev;
  }
  last.current = map;
  return map;
}
