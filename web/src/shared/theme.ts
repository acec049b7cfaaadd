export type Theme = 'light' | 'dark' | 'system';
export type ResolvedTheme = 'light' | 'dark';

export const THEME_STORAGE_KEY = 'pellorn-theme';
const LIGHT_QUERY = '(prefers-color-scheme: light)';

/** Any value but the three themes reads as "system". */
export function parseTheme(raw: string | null | undefined): Theme {
  return raw === 'light' || raw === 'dark' || raw === 'system' ? raw : 'system';
}

export function readStoredTheme(): Theme {
  try {
    return parseTheme(localStorage.getItem(THEME_STORAGE_KEY));
  } catch {
    return 'system';
  }
}

/** Best-effort: a storage that refuses the write keeps the old value. */
export function storeTheme(theme: Theme): void {
  try {
    localStorage.setItem(THEME_STORAGE_KEY, theme);
  } catch {
    // Storage full or unavailable.
  }
}

function systemPrefersLight(): boolean {
  try {
    return globalThis.matchMedia?.(LIGHT_QUERY).matches ?? false;
  } catch {
    return false;
  }
}

export function resolveTheme(theme: Theme): ResolvedTheme {
  if (theme !== 'system') return theme;
  return systemPrefersLight() ? 'light' : 'dark';
}

export function applyTheme(theme: Theme): void {
  document.documentElement.setAttribute('data-theme', resolveTheme(theme));
}

/** Re-applies the system's scheme whenever it changes while the current theme is "system". */
export function watchSystemTheme(currentTheme: () => Theme): () => void {
  const media = globalThis.matchMedia?.(LIGHT_QUERY);
  if (!media) return () => undefined;
  const onChange = () => {
    if (currentTheme() === 'system') applyTheme('system');
  };
  media.addEventListener('change', onChange);
  return () => media.removeEventListener('change', onChange);
}
