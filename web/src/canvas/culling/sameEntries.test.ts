// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import { renderHook } from '@testing-library/react';
import { useSameEntries } from './sameEntries';

describe('useSameEntries', () => {
  it('keeps the last map while the entries are the same, and takes a map that differs in any', () => {
    const first = new Map([['a', 'box1']]);
    const { result, rerender } = renderHook(({ m }) => useSameEntries(m), { initialProps: { m: first } });
    rerender({ m: new Map([['a', 'box1']]) });
    expect(result.current).toBe(first);
    for (const next of [new Map([['a', 'box2']]), new Map([['b', 'box1']]), new Map([['a', 'box1'], ['b', 'box1']]), new Map<string, string>()]) {
      rerender({ m: next });
      expect(result.current).toBe(next);
    }
    const cards = new Map([['k', { x: 1 }]]);
    const byX = renderHook(({ m }) => useSameEntries(m, (a: { x: number }, b: { x: number }) => a.x === b.x), { initialProps: { m: cards } });
    byX.rerender({ m: new Map([['k', { x: 1 }]]) });
    expect(byX.result.current).toBe(cards);
  });
});
