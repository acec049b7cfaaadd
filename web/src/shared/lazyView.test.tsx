// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, render } from '@testing-library/react';
import { lazyView } from './lazyView';

/** A module load the test settles by hand. */
function pendingModule() {
  let settle!: { resolve: (v: (p: { word: string }) => JSX.Element) => void; reject: (e: Error) => void };
  const loadModule = vi.fn(
    () =>
      new Promise<(p: { word: string }) => JSX.Element>((resolve, reject) => {
        settle = { resolve, reject };
      }),
  );
  const Word = ({ word }: { word: string }) => <b>{word}</b>;
  return { loadModule, Word, settle: () => settle };
}

afterEach(cleanup);

describe('lazyView', () => {
  it('draws nothing until the module loads, then the view with the props of the latest render', async () => {
    const { loadModule, Word, settle } = pendingModule();
    const part = lazyView(loadModule);
    const { container, rerender } = render(<part.View word="first" />);
    expect(container.innerHTML).toBe('');
    expect(loadModule).toHaveBeenCalledTimes(1);
    rerender(<part.View word="second" />);
    await act(async () => settle().resolve(Word));
    expect(container.innerHTML).toBe('<b>second</b>');
    expect(part.loaded()).toBe(Word);
  });

  it('loads once for every caller and every mounted stand-in', async () => {
    const { loadModule, Word, settle } = pendingModule();
    const part = lazyView(loadModule);
    const early = part.load();
    const { container } = render(
      <>
        <part.View word="a" />
        <part.View word="b" />
      </>,
    );
    await act(async () => settle().resolve(Word));
    expect(await early).toBe(Word);
    expect(await part.load()).toBe(Word);
    expect(loadModule).toHaveBeenCalledTimes(1);
    expect(container.innerHTML).toBe('<b>a</b><b>b</b>');
    // Mounted after the load, it draws in its first render.
    const later = render(<part.View word="c" />);
    expect(later.container.innerHTML).toBe('<b>c</b>');
    expect(loadModule).toHaveBeenCalledTimes(1);
  });

  it('tries a failed load again on the next call, and tells subscribers only of a success', async () => {
    const { loadModule, Word, settle } = pendingModule();
    const part = lazyView(loadModule);
    const heard = vi.fn();
    part.subscribe(heard);
    const first = part.load();
    settle().reject(new Error('offline'));
    await expect(first).rejects.toThrow('offline');
    expect(part.loaded()).toBeNull();
    expect(heard).not.toHaveBeenCalled();
    const second = part.load();
    expect(loadModule).toHaveBeenCalledTimes(2);
    settle().resolve(Word);
    expect(await second).toBe(Word);
    expect(heard).toHaveBeenCalledTimes(1);
  });
});
