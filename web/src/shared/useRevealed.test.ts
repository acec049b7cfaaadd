// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import { useRevealed } from './useRevealed';

afterEach(() => vi.restoreAllMocks());

describe('useRevealed', () => {
  it('shows the first items at once and each batch in a task after a frame, never within the frame', async () => {
    const frames: FrameRequestCallback[] = [];
    vi.spyOn(window, 'requestAnimationFrame').mockImplementation((cb) => frames.push(cb));
    const { result } = renderHook(() => useRevealed(25, 10, 10));
    const seen = [result.current];
    while (frames.length > 0) {
      const frame = frames.shift()!;
      act(() => frame(performance.now()));
      // The frame draws what was there before it.
      expect(result.current).toBe(seen[seen.length - 1]);
      await act(() => new Promise((ok) => setTimeout(ok, 0)));
      seen.push(result.current);
    }
    expect(seen).toEqual([10, 20, 25]);
  });

  it('shows a short list whole and asks for no frame', () => {
    const ask = vi.spyOn(window, 'requestAnimationFrame');
    const { result } = renderHook(() => useRevealed(3, 10, 10));
    expect(result.current).toBe(3);
    expect(ask).not.toHaveBeenCalled();
  });
});
