// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { lazyView } from './lazyView';

const FAULT = { what: 'the word' };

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
    const part = lazyView(loadModule, FAULT);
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
    const part = lazyView(loadModule, FAULT);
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
    const part = lazyView(loadModule, FAULT);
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

  it.each([
    ['without a reset, "try again" draws it again', undefined, 'try again'],
    ['with a reset, its button runs it before drawing again', 'clear it', 'clear it'],
  ])('puts a failing view\'s message in its frame; %s', async (_, resetLabel, button) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    let broken = true;
    const run = vi.fn(() => (broken = false));
    const Fragile = ({ word }: { word: string }) => {
      if (broken) throw new Error('cannot draw');
      return <b>{word}</b>;
    };
    const part = lazyView(async () => Fragile, { what: 'the word', frame: 'slot', reset: resetLabel ? { label: resetLabel, run } : undefined });
    await part.load();
    const { container } = render(<part.View word="w" />);
    expect(container.querySelector('.slot > .part-fault b')!.textContent).toBe("Couldn't show the word");
    // While it still cannot draw, every try ends in the message again.
    if (!resetLabel) {
      fireEvent.click(screen.getByRole('button', { name: button }));
      expect(screen.getByRole('alert')).toBeTruthy();
      broken = false;
    }
    fireEvent.click(screen.getByRole('button', { name: button }));
    expect(run).toHaveBeenCalledTimes(resetLabel ? 1 : 0);
    expect(container.innerHTML).toBe('<b>w</b>');
    vi.restoreAllMocks();
  });
});
