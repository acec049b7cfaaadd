// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import { useUi } from '../../store/useUi';
import type { Rect } from '../marqueeSelection';
import type { Held, SlicedLists } from './mountSlices';
import { useMountSlices, ZOOM_REST_MS } from './useMountSlices';

const ids = (prefix: string, n: number) => Array.from({ length: n }, (_, i) => `${prefix}${i}`);
/** A window's views: enough for several slices. */
const big: SlicedLists = { nodes: ids('n', 500), edges: ids('e', 700), texts: ids('t', 10) };
const few: SlicedLists = { nodes: ['n0'], edges: [], texts: [] };
const farWin: Rect = { x: -5000, y: -3000, w: 10000, h: 6000 };
const near = (x = 0): Rect => ({ x, y: 0, w: 5000, h: 3000 });
const size = (h: Held | null) => (h ? h.nodes.size + h.edges.size + h.texts.size : -1);

type Props = { shown: SlicedLists; win: Rect | null; far: boolean };
const mount = (initialProps: Props) => renderHook((p: Props) => useMountSlices(p.shown, p.win, p.far), { initialProps });
const frame = () => act(() => void vi.advanceTimersByTime(17));

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['requestAnimationFrame', 'cancelAnimationFrame', 'performance', 'setTimeout', 'clearTimeout', 'Date'] });
  vi.advanceTimersByTime(1000);
});
afterEach(() => vi.useRealTimers());

/** Frames until the slices end (null), each one's held count; fails if they never end. */
function runOut(result: { current: Held | null }, onFrame: (i: number) => void = () => {}): number[] {
  const counts: number[] = [];
  for (let i = 0; result.current && i < 200; i++) {
    onFrame(i);
    frame();
    counts.push(size(result.current));
  }
  expect(result.current).toBeNull();
  return counts;
}

describe('useMountSlices', () => {
  it('coming back from the far zoom starts from no view and adds a slice a frame until every view is mounted', () => {
    const { result, rerender } = mount({ shown: few, win: farWin, far: true });
    expect(result.current).toBeNull();
    rerender({ shown: big, win: near(), far: false });
    expect(size(result.current)).toBe(0);
    const counts = runOut(result);
    expect(counts.length).toBeGreaterThan(3);
    // Growing every frame until the last, which ends them.
    counts.slice(0, -1).forEach((c, i) => expect(c).toBeGreaterThan(i ? counts[i - 1] : 0));
  });

  it('adds no slice while the zoom goes on, and goes on once it has rested', () => {
    const { result, rerender } = mount({ shown: few, win: farWin, far: true });
    rerender({ shown: big, win: near(), far: false });
    for (let i = 0; i < 10; i++) {
      act(() => useUi.getState().zoomAt(100, 100, 1.09));
      frame();
    }
    expect(size(result.current)).toBe(0);
    act(() => void vi.advanceTimersByTime(ZOOM_REST_MS));
    frame();
    expect(size(result.current)).toBeGreaterThan(0);
    runOut(result);
  });

  it('go on through a pan and an edit, ending with the views they brought; a pan alone never starts them', () => {
    const { result, rerender } = mount({ shown: few, win: farWin, far: true });
    rerender({ shown: big, win: near(), far: false });
    frame();
    // A pan's next window (same size) and a paste while the slices run: they go on, from what they held.
    const pasted: SlicedLists = { ...big, nodes: [...big.nodes.slice(1), ...ids('p', 300)] };
    const before = size(result.current);
    rerender({ shown: pasted, win: near(400), far: false });
    expect(size(result.current)).toBe(before);
    runOut(result);
    // Once mounted, a pan's window with many newcomers mounts them at once, as a transition does.
    rerender({ shown: big, win: near(800), far: false });
    expect(result.current).toBeNull();
  });

  it('a zoom out to a larger window with a ring of newcomers starts them from the views mounted; few newcomers do not', () => {
    const inner: SlicedLists = { nodes: ids('n', 100), edges: ids('e', 100), texts: [] };
    const { result, rerender } = mount({ shown: inner, win: near(), far: false });
    expect(result.current).toBeNull();
    rerender({ shown: { ...inner, nodes: [...inner.nodes, 'x'] }, win: { x: -100, y: -100, w: 5200, h: 3100 }, far: false });
    expect(result.current).toBeNull();
    rerender({ shown: big, win: { x: -500, y: -300, w: 6000, h: 3600 }, far: false });
    expect(result.current?.nodes.size).toBe(101);
    runOut(result);
  });

  it('stops at the far zoom and for an export, which mount their own views', () => {
    const { result, rerender } = mount({ shown: few, win: farWin, far: true });
    rerender({ shown: big, win: near(), far: false });
    expect(result.current).not.toBeNull();
    rerender({ shown: big, win: farWin, far: true });
    expect(result.current).toBeNull();
    rerender({ shown: big, win: near(), far: false });
    expect(result.current).not.toBeNull();
    rerender({ shown: big, win: null, far: false });
    expect(result.current).toBeNull();
  });
});
