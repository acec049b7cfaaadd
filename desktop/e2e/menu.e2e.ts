import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { useDesktopSession } from './support/desktopSession';
import { findWindow, pressKeys } from './support/keys';
import { sleep, waitFor } from './support/processes';
import { launchShell } from './support/shell';
import type { WebDriverSession } from './support/webdriver';

const run = promisify(execFile);
const desktop = useDesktopSession();
let shell: WebDriverSession;
let window: string;

beforeAll(async () => {
  shell = await launchShell(desktop.session);
  window = await findWindow(desktop.session);
  // Record every menu event and every key the page sees.
  await shell.execute(`
    window.__e2e = { events: [], keys: [] };
    for (const id of ['new', 'open', 'save', 'save-as', 'export-png', 'export-svg']) {
      await window.__VANTREL_INTERNALS__.listen('menu://' + id, (e) => window.__e2e.events.push([e.event, e.payload]));
    }
    window.addEventListener('keydown', (e) => ['Control', 'Shift', 'Alt', 'Meta'].includes(e.key) || window.__e2e.keys.push((e.ctrlKey ? 'ctrl+' : '') + (e.shiftKey ? 'shift+' : '') + e.key.toLowerCase()), true);`);
});

afterAll(() => shell?.close());

const recorded = () => shell.execute<{ events: Array<[string, unknown]>; keys: string[] }>('return window.__e2e');

/** The page answers Save, Save As… and Open… with a native dialog: close it before the next key. */
async function closeDialog(title: 'Save' | 'Open') {
  const dialog = await findWindow(desktop.session, title);
  await sleep(300);
  await pressKeys(desktop.session, dialog, 'Escape');
  await waitFor(`the ${title} dialog closed`, async () => {
    try {
      await findWindow(desktop.session, title, 100);
      return undefined;
    } catch {
      return true;
    }
  });
}

it('sends one "menu://" event with a null payload for each File accelerator, before the page sees the key', async () => {
  await pressKeys(desktop.session, window, 'ctrl+s');
  await closeDialog('Save');
  await pressKeys(desktop.session, window, 'ctrl+shift+s');
  await closeDialog('Save');
  await pressKeys(desktop.session, window, 'ctrl+n');
  await pressKeys(desktop.session, window, 'ctrl+o');
  await closeDialog('Open');
  const seen = await waitFor('four menu events', async () => {
    const r = await recorded();
    return r.events.length >= 4 ? r : undefined;
  });
  expect(seen.events).toEqual([
    ['menu://save', null],
    ['menu://save-as', null],
    ['menu://new', null],
    ['menu://open', null],
  ]);
  expect(seen.keys.filter((k) => ['ctrl+s', 'ctrl+shift+s', 'ctrl+n', 'ctrl+o'].includes(k))).toEqual([]);
});

// The new diagram of the first test is empty, so the exports offer no download.
it.each([
  ['Save As…', 4, 'menu://save-as', 'Save' as const],
  ['Export PNG', 5, 'menu://export-png', null],
  ['Export SVG', 6, 'menu://export-svg', null],
])('choosing File ▸ %s in the menu sends exactly one event', async (_item, downs, event, dialog) => {
  await shell.execute('window.__e2e.events.length = 0;');
  // F10 opens the menu bar on its first menu; Right moves to File; Down skips separators.
  await pressKeys(desktop.session, window, 'F10', 'Right', ...Array<string>(downs).fill('Down'), 'Return');
  if (dialog) await closeDialog(dialog);
  await waitFor(event, async () => ((await recorded()).events.length > 0 ? true : undefined));
  await new Promise((r) => setTimeout(r, 300));  // a second event would arrive by now
  expect((await recorded()).events).toEqual([[event, null]]);
});

it('leaves the Edit keys to the page', async () => {
  await shell.execute('window.__e2e.events.length = 0; window.__e2e.keys.length = 0;');
  await pressKeys(desktop.session, window, 'ctrl+z', 'ctrl+c', 'ctrl+v', 'ctrl+x', 'ctrl+a');
  const seen = await waitFor('five keys in the page', async () => {
    const r = await recorded();
    return r.keys.length >= 5 ? r : undefined;
  });
  expect(seen.keys).toEqual(['ctrl+z', 'ctrl+c', 'ctrl+v', 'ctrl+x', 'ctrl+a']);
  expect(seen.events).toEqual([]);
});

it('puts the menu bar above the page, which keeps its 1440 x 900', async () => {
  const rect = await shell.windowRect();
  const inner = await shell.execute<[number, number]>('return [window.innerWidth, window.innerHeight]');
  expect(inner).toEqual([1440, 900]);
  expect(rect.width).toBe(1440);
  expect(rect.height).toBeGreaterThan(900);  // the menu bar's height comes on top of the page
});

it('About vantrel shows the product mark', async () => {
  await pressKeys(desktop.session, window, 'F10', 'Down', 'Return');
  const about = await findWindow(desktop.session, 'About vantrel');
  await sleep(300);  // mapped before it is drawn
  // The mark's peak and dot are its only cyan: count the pixels of that colour in the dialog.
  const { stdout } = await run('convert', [`x:${about}`, '-fuzz', '12%', '-fill', 'black', '+opaque', '#5FD9F5', '-fill', 'white', '-opaque', '#5FD9F5', '-format', '%[fx:mean*w*h]', 'info:'], { env: desktop.session.env });
  await pressKeys(desktop.session, about, 'Escape');
  expect(Number(stdout)).toBeGreaterThan(50);
});
