import { describe, expect, it } from 'vitest';
import { heldOf, needsSlices, nextSlice, SLICE_ELEMENTS, type Held, type SlicedLists } from './mountSlices';

const ids = (prefix: string, n: number) => Array.from({ length: n }, (_, i) => `${prefix}${i}`);
const lists = (nodes: number, edges: number, texts: number): SlicedLists => ({ nodes: ids('n', nodes), edges: ids('e', edges), texts: ids('t', texts) });
const NONE = heldOf({ nodes: [], edges: [], texts: [] });
/** The SVG elements a set of views comes to, weighed as the slices weigh them. */
const weight = (h: Held) => 8 * h.nodes.size + 3 * h.edges.size + 2 * h.texts.size;
const within = (h: Held, shown: SlicedLists) =>
  (['nodes', 'edges', 'texts'] as const).every((k) => [...h[k]].every((id) => shown[k].includes(id)));

/** Slices taken until none is left, with `change` applied to the shown lists before each one. */
function slices(shown: SlicedLists, change: (step: number, s: SlicedLists) => SlicedLists = (_, s) => s) {
  const steps: Held[] = [];
  let held: Held | null = NONE;
  for (let step = 0; held && step < 1000; step++) {
    shown = change(step, shown);
    const next: Held | null = nextSlice(held, shown);
    if (next) {
      expect(within(next, shown)).toBe(true);
      steps.push(next);
    }
    held = next;
  }
  return { steps, shown, ended: held === null };
}

describe('mount slices', () => {
  it('end, after several frames, once every shown view has been taken; each slice adds about one budget', () => {
    const shown = lists(1000, 1500, 40);
    const { steps, ended } = slices(shown);
    expect(ended).toBe(true);
    expect(steps.length).toBeGreaterThan(5);
    let before = 0;
    for (const h of steps) {
      // Each slice adds its budget, overshot by at most one node.
      expect(weight(h) - before).toBeGreaterThanOrEqual(SLICE_ELEMENTS);
      expect(weight(h) - before).toBeLessThan(SLICE_ELEMENTS + 8);
      before = weight(h);
    }
    // The ending call adds the rest, less than a slice.
    expect(weight(heldOf(shown)) - before).toBeLessThanOrEqual(SLICE_ELEMENTS + 8);
  });

  it('a slice that leaves nothing out ends the slices; one that leaves a view out does not', () => {
    const small = lists(3, 2, 1);
    expect(nextSlice(NONE, small)).toBeNull();
    const held = heldOf({ nodes: ['n0', 'n1', 'n2'], edges: ['e0'], texts: ['t0'] });
    // Everything but one edge held: that edge is the last slice.
    expect(nextSlice(held, small)).toBeNull();
    const big = lists(SLICE_ELEMENTS, 0, 0);
    const first = nextSlice(NONE, big)!;
    expect(first).not.toBeNull();
    expect(first.nodes.size).toBeLessThan(big.nodes.length);
  });

  it('lose nothing an edit or a pan brings in while they run, and let go of what left the window', () => {
    // Half way through, a paste adds nodes and edges, a delete takes some out, and a pan swaps the notes.
    const start = lists(600, 900, 30);
    const { shown, ended, steps } = slices(start, (step, s) =>
      step === 3
        ? {
            nodes: [...s.nodes.filter((id) => id !== 'n5'), ...ids('p', 200)],
            edges: [...s.edges.slice(10), ...ids('q', 300)],
            texts: ids('u', 30),
          }
        : s,
    );
    expect(ended).toBe(true);
    const last = steps[steps.length - 1];
    // The pasted views were taken too: the last slice holds the most of them a slice can leave out.
    expect(weight(heldOf(shown)) - weight(last)).toBeLessThanOrEqual(SLICE_ELEMENTS + 8);
    expect(nextSlice(last, shown)).toBeNull();
    // Views gone from the window are let go, so one coming back waits for a slice of its own.
    expect(last.nodes.has('n5')).toBe(false);
    expect(last.texts.has('t0')).toBe(false);
    expect(last.edges.has('e0')).toBe(false);
  });

  it.each([
    ['a handful of newcomers', lists(10, 10, 2), NONE, false],
    ['a window of newcomers', lists(100, 150, 0), NONE, true],
    ['a window already held', lists(100, 150, 0), heldOf(lists(100, 150, 0)), false],
    ['a ring of newcomers around held views', lists(140, 200, 0), heldOf(lists(100, 150, 0)), true],
  ])('needs slices for %s', (_, shown, held, want) => {
    expect(needsSlices(shown, held)).toBe(want);
  });
});
