import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import type { DesktopSession } from './session';
import { waitFor } from './processes';

const run = promisify(execFile);

/** The X window id of the shell's window "main" (titled `title`). */
export async function findWindow(session: DesktopSession, title = 'vantrel', timeoutMs?: number): Promise<string> {
  return waitFor(`the window "${title}"`, async () => {
    try {
      const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--name', `^${title}$`], { env: session.env });
      return stdout.trim().split('\n').filter(Boolean).pop();
    } catch {
      return undefined;  // xdotool exits non-zero while nothing matches
    }
  }, timeoutMs);
}

/** Waits until no visible window has the title any more. */
export async function waitForWindowGone(session: DesktopSession, title = 'vantrel'): Promise<void> {
  await waitFor(`the window "${title}" gone`, async () => {
    try {
      await findWindow(session, title, 100);
      return undefined;
    } catch {
      return true;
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

/** True while the X window exists and is mapped. */
export async function isShown(session: DesktopSession, window: string): Promise<boolean> {
  try {
    const { stdout } = await run('xwininfo', ['-id', window], { env: session.env });
    return stdout.includes('Map State: IsViewable');
  } catch {
    return false;  // destroyed
  }
}

/** Types text into whatever has the keyboard focus. */
export async function typeText(session: DesktopSession, text: string): Promise<void> {
  await run('xdotool', ['type', '--delay', '5', text], { env: session.env });
}

/** The window's title as the window manager sees it (_NET_WM_NAME, UTF-8). */
export async function windowTitle(session: DesktopSession, window: string): Promise<string> {
  const { stdout } = await run('xprop', ['-id', window, '_NET_WM_NAME'], { env: session.env });
  const quoted = /"(.*)"\s*$/.exec(stdout)?.[1] ?? '';
  // xprop prints bytes above ASCII as octal escapes.
  const bytes: number[] = [];
  for (let i = 0; i < quoted.length; i++) {
    const octal = /^\\([0-7]{3})/.exec(quoted.slice(i));
    if (octal) {
      bytes.push(parseInt(octal[1], 8));
      i += 3;
    } else if (quoted[i] === '\\') {
      bytes.push(quoted.charCodeAt(++i));
    } else {
      bytes.push(quoted.charCodeAt(i));
    }
  }
  return Buffer.from(bytes).toString('utf8');
}

/** Waits until the window manager shows `title` as the window's title. */
export function waitForTitle(session: DesktopSession, window: string, title: string): Promise<true> {
  return waitFor(`the title "${title}"`, async () => ((await windowTitle(session, window)) === title ? true : undefined));
}
