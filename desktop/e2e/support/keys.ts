import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import type { DesktopSession } from './session';
import { waitFor } from './processes';

const run = promisify(execFile);

/** The X window id of the shell's window "main" (titled `title`). */
export async function findWindow(session: DesktopSession, title = 'vantrel'): Promise<string> {
  return waitFor(`the window "${title}"`, async () => {
    try {
      const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--name', `^${title}$`], { env: session.env });
      return stdout.trim().split('\n').filter(Boolean).pop();
    } catch {
      return undefined;  // xdotool exits non-zero while nothing matches
    }
  });
}

/**
 * Focuses the window and sends real key events (xdotool syntax, e.g. "ctrl+shift+s") through
 * the XTEST extension; GTK ignores keys sent to a window with XSendEvent.
 */
export async function pressKeys(session: DesktopSession, window: string, ...keys: string[]): Promise<void> {
  await run('xdotool', ['windowfocus', '--sync', window], { env: session.env });
  await run('xdotool', ['key', '--delay', '30', ...keys], { env: session.env });
}

/** Types text into whatever has the keyboard focus. */
export async function typeText(session: DesktopSession, text: string): Promise<void> {
  await run('xdotool', ['type', '--delay', '5', text], { env: session.env });
}
