// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import { renderHook } from '@testing-library/react';
import type { SelectionRef } from '../../store/useDoc';
import { edge, makeDoc, node } from '../../store/testDoc';
import { useShownItems } from './useShownItems';

// "a" and "b" in the window, "far", "far2" and the edge between them well outside it.
const doc = makeDoc({
  nodes: { a: node(0, 0), b: node(300, 0), far: node(20000, 20000), far2: node(20400, 20000) },
  edges: { ab: edge('a', 'b'), out: edge('far', 'far2') },
});
const win = { x: -100, y: -100, w: 1000, h: 600 };
const hiddenIn = new Map<string, string>();
const cards = new Map();

describe('useShownItems', () => {
  it('mounts a selected item off screen and lets it go when the selection moves on, in the same window', () => {
    const { result, rerender } = renderHook(({ selection }) => useShownItems(doc, win, selection, hiddenIn, cards), {
      initialProps: { selection: null as SelectionRef | null },
    });
    const steps: [SelectionRef | null, string[], string[]][] = [
      [null, ['a', 'b'], ['ab']],
      [{ kind: 'node', id: 'far' }, ['a', 'b', 'far'], ['ab']],
      [{ kind: 'edge', id: 'out' }, ['a', 'b'], ['ab', 'out']],
      [{ kind: 'node', id: 'a' }, ['a', 'b'], ['ab']],
      [null, ['a', 'b'], ['ab']],
    ];
    for (const [selection, nodes, edges] of steps) {
      rerender({ selection });
      expect([result.current.nodes, result.current.edges]).toEqual([nodes, edges]);
    }
  });
});
