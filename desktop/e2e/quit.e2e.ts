import { execFile } from 'node:child_process';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, expect, it } from 'vitest';
import { useDesktopSession } from './support/desktopSession';
import { findWindow, pressKeys, waitForWindowGone } from './support/keys';
import { waitFor } from './support/processes';
import { launchShell } from './support/shell';
import type { WebDriverSession } from './support/webdriver';

// An edit made just before quitting is written first, however the user quits: each run pastes a copy
// of the diagram and quits at once, well inside the autosave's delay; the next run must show it.
const desktop = useDesktopSession();
const run = promisify(execFile);
let shell: WebDriverSession | undefined;

afterAll(() => shell?.close().catch(() => undefined));

const SAMPLE_NODES = 7;

const nodeCount = (s: WebDriverSession) =>
  s.execute<number | null>("return document.querySelector('.canvas') ? document.querySelectorAll('.node-label').length : null");

const QUIT_WAYS: Array<[string, (window: string) => Promise<unknown>]> = [
  ['Ctrl+Q', (window) => pressKeys(desktop.session, window, 'ctrl+q')],
  ['vantrel ▸ Quit', (window) => pressKeys(desktop.session, window, 'F10', 'Down', 'Down', 'Down', 'Return')],
  ['the window\'s close button', (window) =>
    run('python3', [join(__dirname, 'support/closeWindow.py'), window], { env: desktop.session.env })],
];

it.each(QUIT_WAYS.map(([way], i) => [way, i] as const))('an edit followed at once by %s is there at the next start', async (_way, i) => {
  shell = await launchShell(desktop.session);
  const current = shell;
  const window = await findWindow(desktop.session);
  // The first run shows the sample and stores it; each later run the document the one before stored.
  const before = await waitFor('the stored diagram on the canvas', async () => {
    const [n, last] = await current.execute<[number, string | null]>(
      "return [document.querySelectorAll('.node-label').length, localStorage.getItem('pellorn-last-doc')]");
    return last !== null && n === SAMPLE_NODES * 2 ** i ? n : undefined;
  });
  await pressKeys(desktop.session, window, 'ctrl+a', 'ctrl+c', 'ctrl+v');
  // Quit as soon as the edit shows: a user's next key, long before the autosave's 600 ms.
  await waitFor('the pasted copy', async () => ((await nodeCount(current)) === before * 2 ? true : undefined));
  await QUIT_WAYS[i][1](window);
  await waitForWindowGone(desktop.session);
  await current.close().catch(() => undefined);  // the program has ended the session itself
  shell = undefined;

  shell = await launchShell(desktop.session);
  const next = shell;
  // The sample shows until start-up has read the library; the stored document then takes its place.
  await waitFor('the next start\'s stored diagram', async () => {
    const last = await next.execute<string | null>("return localStorage.getItem('pellorn-last-doc')");
    return last !== null && (await nodeCount(next)) !== SAMPLE_NODES ? true : undefined;
  }).catch(() => undefined);
  expect(await nodeCount(next)).toBe(before * 2);
  await next.close();
  shell = undefined;
});
