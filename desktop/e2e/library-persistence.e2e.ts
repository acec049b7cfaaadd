import { afterAll, expect, it } from 'vitest';
import { useDesktopSession } from './support/desktopSession';
import { launchShell } from './support/shell';
import { waitFor } from './support/processes';
import type { WebDriverSession } from './support/webdriver';

// Two runs of the shell in one desktop session: what the first run's autosave stored in the web view's
// database must be what the second run opens.
const desktop = useDesktopSession();
let shell: WebDriverSession | undefined;

afterAll(() => shell?.close());

const nodeCount = (s: WebDriverSession) =>
  s.execute<number | null>("return document.querySelector('.canvas') ? document.querySelectorAll('.node-label').length : null");

/** The number of nodes of a library document, read from the page's database. */
const storedNodeCount = (s: WebDriverSession, id: string) =>
  s.execute<number | null>(
    `return await new Promise((resolve) => {
       const open = indexedDB.open('pellorn');
       open.onerror = () => resolve(null);
       open.onsuccess = () => {
         const db = open.result;
         if (!db.objectStoreNames.contains('docs')) return resolve(null);
         const get = db.transaction('docs').objectStore('docs').get(a[0]);
         get.onsuccess = () => { db.close(); resolve(get.result ? Object.keys(get.result.doc.nodes).length : null); };
         get.onerror = () => resolve(null);
       };
     });`,
    id,
  );

/** Presses a key combination on the page, as the keyboard would deliver it to the window. */
const press = (s: WebDriverSession, key: string, ctrl = false) =>
  s.execute(
    `document.body.dispatchEvent(new KeyboardEvent('keydown', { key: a[0], ctrlKey: a[1], bubbles: true, cancelable: true }));`,
    key,
    ctrl,
  );

it('an edit made in the editor is there after the program restarts', async () => {
  shell = await launchShell(desktop.session);
  const first = shell;
  const sample = await waitFor('the sample on the canvas', async () => ((await nodeCount(first)) || undefined));
  await waitFor('the sample saved at start', async () => ((await storedNodeCount(first, 'sample-checkout')) === sample ? true : undefined));
  expect(await first.execute<string>("return localStorage.getItem('pellorn-last-doc')")).toBe('sample-checkout');

  // Select everything, copy it and paste one copy: twice the nodes.
  await press(first, 'a', true);
  await press(first, 'c', true);
  await press(first, 'v', true);
  await waitFor('the pasted copy', async () => ((await nodeCount(first)) === sample * 2 ? true : undefined));
  await waitFor('the autosave', async () => ((await storedNodeCount(first, 'sample-checkout')) === sample * 2 ? true : undefined));
  await first.close();
  shell = undefined;

  shell = await launchShell(desktop.session);
  const second = shell;
  // The store starts on a fresh sample; start-up then installs the stored document in its place.
  await waitFor('the stored document on the canvas', async () => ((await nodeCount(second)) === sample * 2 ? true : undefined));
  expect(await second.execute<string>("return localStorage.getItem('pellorn-last-doc')")).toBe('sample-checkout');
});
