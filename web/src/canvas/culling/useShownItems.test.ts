// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import type { Box, Document, Edge, Node, Text } from '@vantrel/document';
import type { SelectionRef } from '../../store/useDoc';
import { edge, makeDoc, node, putRecords } from '../../store/testDoc';
import { SpatialIndex } from './spatialIndex';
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

  describe('a paste', () => {
    afterEach(() => vi.useRealTimers());

    /** The document with `n` nodes in a row added, an edge between each pair, a note and a box, under ids made from `tag`. */
    function pasted(into: Document, tag: string, n: number): Document {
      const nodes: [string, Node][] = Array.from({ length: n }, (_, i) => [`${tag}n${i}`, node(i * 10, 40)]);
      const edges: [string, Edge][] = nodes.slice(1).map(([id], i) => [`${tag}e${i}`, edge(nodes[i][0], id)]);
      const text: [string, Text][] = [[`${tag}t`, { x: 20, y: 300, text: 'note' } as Text]];
      const box: [string, Box][] = [[`${tag}b`, { x: 0, y: 200, w: 200, h: 100 } as Box]];
      return {
        ...into,
        nodes: putRecords(into.nodes, nodes),
        edges: putRecords(into.edges, edges),
        texts: putRecords(into.texts, text),
        boxes: putRecords(into.boxes, box),
      };
    }
    const shownNew = (items: ReturnType<typeof useShownItems>, tag: string) =>
      [items.nodes, items.edges, items.texts, items.boxes].map((ids) => ids.filter((id) => id.startsWith(tag)).length);

    it.each([
      ['a small one mounts its items in the same render', 40, 0],
      ['a large one mounts them all together after tasks that place them', 1500, 1],
    ])('%s', (_name, n, later) => {
      vi.useFakeTimers();
      const start = makeDoc({ nodes: { a: node(0, 0) }, edges: {}, texts: {}, boxes: {} });
      const { result, rerender } = renderHook(({ d }) => useShownItems(d, win, null, hiddenIn, cards), { initialProps: { d: start } });
      const next = pasted(start, 'p', n);
      rerender({ d: next });
      // What a canvas opened on the result mounts.
      const all = shownNew(renderHook(() => useShownItems(next, win, null, hiddenIn, cards)).result.current, 'p');
      expect(all[0]).toBeGreaterThan(30);
      expect(shownNew(result.current, 'p')).toEqual(later ? [0, 0, 0, 0] : all);
      expect(result.current.nodes).toContain('a');
      // Task by task, never a part of the paste.
      for (let task = 0; task < 100 && vi.getTimerCount() > 0; task++) {
        act(() => {
          vi.advanceTimersToNextTimer();
        });
        expect([[0, 0, 0, 0], all]).toContainEqual(shownNew(result.current, 'p'));
      }
      expect(vi.getTimerCount()).toBe(0);
      expect(shownNew(result.current, 'p')).toEqual(all);
      expect(result.current.nodes.slice(0, 3)).toEqual(['a', 'pn0', 'pn1']);
    });

    it('a large one is taken in from a task after the render its key makes, which leaves the indexes alone', () => {
      vi.useFakeTimers();
      const start = makeDoc({ nodes: { a: node(0, 0) }, edges: {}, texts: {}, boxes: {} });
      const { result, rerender } = renderHook(({ d }) => useShownItems(d, win, null, hiddenIn, cards), { initialProps: { d: start } });
      const edits = vi.spyOn(SpatialIndex.prototype, 'edit');
      const syncs = vi.spyOn(SpatialIndex.prototype, 'sync');
      try {
        rerender({ d: pasted(start, 'p', 1500) });
        // The notes' and boxes' indexes take theirs in to hold them back; the nodes' and edges' wait.
        expect([edits.mock.calls.length, syncs.mock.calls.length]).toEqual([2, 0]);
        expect(result.current.nodes).toEqual(['a']);
        act(() => {
          vi.advanceTimersToNextTimer();
        });
        expect(edits.mock.calls.length).toBe(4);
      } finally {
        edits.mockRestore();
        syncs.mockRestore();
      }
    });
  });
});
