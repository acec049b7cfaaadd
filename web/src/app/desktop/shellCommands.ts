/** Command invoke: the one way the page calls the desktop shell. */
import { SHELL_INTERNALS } from '../../shared/desktopShell';

export interface ShellEvent {
  event: string;
  payload: unknown;
}

/** What the shell injects into its pages (see desktop/README.md). */
export interface ShellInternals {
  invoke(cmd: string, args?: unknown): Promise<unknown>;
  listen(event: string, handler: (event: ShellEvent) => void): Promise<() => void>;
  /** Registers work the shell awaits before the window closes. */
  beforeQuit(work: () => Promise<void>): void;
}

export function shellInternals(): ShellInternals {
  const found = (window as unknown as Record<string, ShellInternals | undefined>)[SHELL_INTERNALS];
  if (!found) throw new Error('not running inside the desktop shell');
  return found;
}

/** Settles with the shell's answer, or rejects with its refusal or error. */
export async function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  return (await shellInternals().invoke(cmd, args)) as T;
}
