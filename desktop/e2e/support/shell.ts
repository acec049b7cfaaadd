import { resolve } from 'node:path';
import { WebDriverSession } from './webdriver';
import { findWindow, pressKeys, waitForWindowGone } from './keys';
import { waitFor } from './processes';
import type { DesktopSession } from './session';

/** The shell built by scripts/build.sh. */
export const SHELL_BINARY = resolve(__dirname, '../../../build/shell/vantrel');
export const START_URL = 'vantrel://app/index.html';

/**
 * Starts the real shell in the session under WebKitWebDriver and waits until the page shell
 * has loaded.
 */
export async function launchShell(session: DesktopSession, opts: { binary?: string; args?: string[]; cwd?: string } = {}): Promise<WebDriverSession> {
  const driven = await WebDriverSession.start({
    binary: opts.binary ?? SHELL_BINARY,
    args: ['--automation', ...(opts.args ?? [])],
    env: session.env,
    cwd: opts.cwd,
  });
  try {
    await waitFor('the page shell', async () => {
      const url = await driven.url();
      const ready = url.startsWith('vantrel://app/') &&
        (await driven.execute<boolean>("return document.readyState === 'complete'"));
      return ready ? true : undefined;
    });
  } catch (e) {
    await driven.close();
    throw e;
  }
  return driven;
}

/**
 * Quits the program as a user does, with Ctrl+Q, and ends the driver once its window has gone. Ending the
 * WebDriver session alone may stop the program before WebKit has written web storage to disk.
 */
export async function quitShell(session: DesktopSession, shell: WebDriverSession): Promise<void> {
  try {
    await pressKeys(session, await findWindow(session), 'ctrl+q');
    await waitForWindowGone(session);
  } finally {
    await shell.close().catch(() => undefined);  // the program has usually ended the session itself
  }
}
