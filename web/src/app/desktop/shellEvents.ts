/** Events the shell sends to the page (menu choices, the command-line hand-off). */
import { shellInternals, type ShellEvent } from './shellCommands';

export type { ShellEvent };

/** Resolves once the handler is in place, with a function that removes it again. */
export function listen(event: string, handler: (event: ShellEvent) => void): Promise<() => void> {
  return shellInternals().listen(event, handler);
}
