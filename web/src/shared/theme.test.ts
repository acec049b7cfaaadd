// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { applyTheme, readStoredTheme, resolveTheme, watchSystemTheme, type Theme } from './theme';

/** A controllable "(prefers-color-scheme: light)" media query. */
function systemScheme(light: boolean) {
  const listeners = new Set<() => void>();
  const media = {
    matches: light,
    addEventListener: (_: string, fn: () => void) => listeners.add(fn),
    removeEventListener: (_: string, fn: () => void) => listeners.delete(fn),
  };
  vi.stubGlobal('matchMedia', (q: string) => {
    expect(q).toBe('(prefers-color-scheme: light)');
    return media;
  });
  return {
    set(next: boolean) {
      media.matches = next;
      listeners.forEach((fn) => fn());
    },
    listeners,
  };
}

const shown = () => document.documentElement.getAttribute('data-theme');

afterEach(() => {
  vi.unstubAllGlobals();
  localStorage.clear();
});

describe('theme', () => {
  it.each([
    ['light', false, 'light'],
    ['dark', true, 'dark'],
    ['system', true, 'light'],
    ['system', false, 'dark'],
  ] as const)('%s with a light system %s resolves to %s', (theme, light, resolved) => {
    systemScheme(light);
    expect(resolveTheme(theme)).toBe(resolved);
  });

  it('follows the system while "system" is chosen and ignores it otherwise', () => {
    const system = systemScheme(true);
    let current: Theme = 'system';
    applyTheme(current);
    const stop = watchSystemTheme(() => current);
    expect(shown()).toBe('light');
    system.set(false);
    expect(shown()).toBe('dark');
    current = 'light';
    applyTheme(current);
    system.set(false);
    expect(shown()).toBe('light');
    stop();
    expect(system.listeners.size).toBe(0);
  });

  it('reads an unknown or unreadable stored value as "system"', () => {
    localStorage.setItem('pellorn-theme', 'blue');
    expect(readStoredTheme()).toBe('system');
    localStorage.setItem('pellorn-theme', 'dark');
    expect(readStoredTheme()).toBe('dark');
    vi.stubGlobal('localStorage', {
      getItem: () => {
        throw new Error('denied');
      },
    });
    expect(readStoredTheme()).toBe('system');
  });
});
