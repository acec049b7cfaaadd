import { afterAll, beforeAll } from 'vitest';
import { startDisplay, type Display } from './display';
import { startSession, type DesktopSession } from './session';

/** The display and private session a test file runs in; both are set once its beforeAll hooks start. */
export interface DesktopFixture {
  display: Display;
  session: DesktopSession;
}

/**
 * Starts an Xvfb display and a private desktop session before the file's tests and stops both after
 * them. Call it before registering the file's own hooks: they then run after the start, and their
 * afterAll (closing the file's shell) before the stop.
 */
export function useDesktopSession(opts: { secrets?: boolean } = {}): DesktopFixture {
  const desktop = {} as DesktopFixture;
  beforeAll(async () => {
    desktop.display = await startDisplay();
    desktop.session = await startSession({ display: desktop.display.name, secrets: opts.secrets });
  });
  afterAll(async () => {
    await desktop.session?.stop();
    await desktop.display?.stop();
  });
  return desktop;
}
