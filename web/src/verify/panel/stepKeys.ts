import { useRef } from 'react';

/**
 * Keys for the editors of a list's items that follow each item, not its position: a removed flow step
 * takes its editor's own state (a half-typed effect, an open compensation list) with it instead of
 * handing it to the step after it. A change that keeps the length (a patch) keeps every key; otherwise
 * the items the old and new lists share by identity at their start and at their end keep theirs (the
 * document is copy-on-write, so an untouched step is the same object) and the ones between get new keys.
 */
export function alignKeys<T>(prev: readonly T[], prevKeys: readonly number[], next: readonly T[], fresh: () => number): number[] {
  if (next.length === prev.length) return [...prevKeys];
  let head = 0;
  while (head < prev.length && head < next.length && prev[head] === next[head]) head++;
  let tail = 0;
  while (
    tail < prev.length - head &&
    tail < next.length - head &&
    prev[prev.length - 1 - tail] === next[next.length - 1 - tail]
  )
    tail++;
  const middle = Array.from({ length: next.length - head - tail }, fresh);
  return [...prevKeys.slice(0, head), ...middle, ...prevKeys.slice(prevKeys.length - tail)];
}

/** `alignKeys` across the renders of one list. */
export function useItemKeys<T>(items: readonly T[]): number[] {
  const state = useRef<{ items: readonly T[]; keys: number[]; next: number } | null>(null);
  if (state.current === null) {
    state.current = { items, keys: items.map((_, i) => i), next: items.length };
  } else if (state.current.items !== items) {
    const s = state.current;
    s.keys = alignKeys(s.items, s.keys, items, () => s.next++);
    s.items = items;
  }
  return state.current.keys;
}
