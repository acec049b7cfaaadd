/** The object the desktop shell injects into every page of its window before the page's scripts run. */
export const SHELL_INTERNALS = '__VANTREL_INTERNALS__';

/** True inside the desktop shell; a browser never has the shell's internals object. */
export function inDesktopShell(): boolean {
  return typeof window !== 'undefined' && (window as unknown as Record<string, unknown>)[SHELL_INTERNALS] != null;
}
