/** Events the shell sends to the page (menu choices, the command-line hand-off), and its quit request. */
import { shellInternals, type ShellEvent } from './shellCommands';

export type { ShellEvent };

/** Resolves once the handler is in place, with a function that removes it again. */
export function listen(event: string, handler: (event: ShellEvent) => void): Promise<() => void> {
  return shellInternals().listen(event, handler);
}

/** `work` runs when the user quits; the shell closes the window once it settles, or after a short bound. */
export function beforeQuit(work: () => Promise<void>): void {
  shellInternals().beforeQuit(work);
}
