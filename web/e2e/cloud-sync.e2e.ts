import { afterAll, beforeAll, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { launchChromium, type RunningBrowser } from './support/browser';
import { readLibrary, startEditorSite, type RunningSite } from './support/site';

// Two browsers with profiles of their own, signed in as the same user against one site.
let first: RunningBrowser;
let second: RunningBrowser;
let site: RunningSite;

beforeAll(async () => {
  [first, second] = await Promise.all([launchChromium(), launchChromium()]);
  site = await startEditorSite();
  const page = await first.context.newPage();
  expect((await page.request.post(site.url + '/api/auth/signup', { data: { email: 'ann@example.com', password: 'long enough' } })).ok()).toBe(true);
  await page.close();
});
afterAll(async () => {
  await first?.close();
  await second?.close();
  await site?.close();
});

async function home(browser: RunningBrowser): Promise<Page> {
  const page = await browser.context.newPage();
  await page.request.post(site.url + '/api/auth/login', { data: { email: 'ann@example.com', password: 'long enough' } });
  await page.goto(site.url + '/');
  await page.locator('.home').waitFor();
  return page;
}

const row = (page: Page, name: string) =>
  page.locator('.home-list .home-row', { has: page.locator('.home-name', { hasText: new RegExp(`^${name}$`) }) });

/** Reopens the home page, which runs one sync pass and reloads its lists. */
async function syncPass(page: Page) {
  const listed = page.waitForResponse((r) => r.url().endsWith('/api/docs/'));
  await page.reload();
  await page.locator('.home').waitFor();
  await listed;
  await page.waitForTimeout(400);
}

test('each browser sees the other\'s documents and folders, a drag, a rename and a move after a sync pass', async () => {
  const a = await home(first);
  await a.getByRole('button', { name: 'New folder', exact: true }).click();
  await a.getByRole('dialog').locator('input').fill('Shared');
  await a.keyboard.press('Enter');
  await row(a, 'Shared').click();
  await a.getByRole('button', { name: 'New diagram', exact: true }).click();
  await a.locator('.canvas').waitFor();
  const created = await a.evaluate(() => localStorage.getItem('pellorn-last-doc'));
  await a.waitForTimeout(900);

  const b = await home(second);
  await row(b, 'Shared').getByText('1 diagram').waitFor();
  await row(b, 'Shared').click();
  await row(b, 'untitled architecture').waitFor();

  // A drag in the first browser: the sample's first node moves.
  await a.keyboard.press('Control+o');
  await a.getByRole('button', { name: 'All diagrams' }).click();
  await row(a, 'checkout-platform').locator('.home-row-main').click();
  await a.locator('.node-rect').first().waitFor();
  const before = (await readLibrary(a, 'docs', 'sample-checkout')) as { doc: { nodes: Record<string, { x: number }> } };
  const box = (await a.locator('.node-rect').first().boundingBox())!;
  await a.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await a.mouse.down();
  await a.mouse.move(box.x + box.width / 2 + 120, box.y + box.height / 2 + 60, { steps: 6 });
  await a.mouse.up();
  await a.waitForTimeout(900);
  const after = (await readLibrary(a, 'docs', 'sample-checkout')) as typeof before;
  expect(after.doc.nodes).not.toEqual(before.doc.nodes);

  await syncPass(b);
  await expect.poll(async () => ((await readLibrary(b, 'docs', 'sample-checkout')) as typeof before).doc.nodes).toEqual(after.doc.nodes);

  // A rename and a move in the second browser reach the first.
  await row(b, 'Shared').click();
  const doc = row(b, 'untitled architecture');
  await doc.hover();
  await doc.getByRole('button', { name: 'Rename' }).click();
  await b.getByRole('dialog').locator('input').fill('Renamed elsewhere');
  await b.keyboard.press('Enter');
  const renamed = row(b, 'Renamed elsewhere');
  await renamed.hover();
  await renamed.getByRole('combobox', { name: 'move to folder' }).selectOption({ label: 'All diagrams' });
  await b.getByRole('button', { name: 'All diagrams' }).click();
  await row(b, 'Renamed elsewhere').waitFor();
  await b.waitForTimeout(400);

  await a.keyboard.press('Control+o');
  await syncPass(a);
  await expect.poll(() => readLibrary(a, 'docs', created!)).toMatchObject({ folderId: null, doc: { name: 'Renamed elsewhere' } });
  await syncPass(a);
  await a.getByRole('button', { name: 'All diagrams' }).click();
  await row(a, 'Renamed elsewhere').waitFor();
  expect(await readLibrary(a, 'docs', created!)).toMatchObject({ folderId: null, doc: { name: 'Renamed elsewhere' } });
  await row(a, 'Shared').getByText('0 diagrams').waitFor();
});

/** Holds the page's cloud listings until the answer is called: a pass that is slow to hear back. */
async function holdListing(page: Page): Promise<() => void> {
  let release!: () => void;
  const held = new Promise<void>((ok) => (release = ok));
  await page.route('**/api/docs/', async (route) => {
    await held;
    await route.continue();
  });
  return release;
}

/** The names of the versions the page's library keeps of a document. */
const versionNames = (page: Page, docId: string) =>
  page.evaluate(
    (docId) =>
      new Promise<string[]>((resolve, reject) => {
        const open = indexedDB.open('pellorn');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const all = open.result.transaction('versions').objectStore('versions').getAll();
          all.onsuccess = () => {
            resolve((all.result as { docId: string; name: string }[]).filter((v) => v.docId === docId).map((v) => v.name));
            open.result.close();
          };
          all.onerror = () => reject(all.error);
        };
      }),
    docId,
  );

/** A component added from the palette: an edit of the open document. */
async function addComponent(page: Page) {
  await page.locator('#palette-search').fill('postgres');
  await page.locator('.pal-item').first().click();
}

const cloudDoc = async (page: Page, id: string) =>
  ((await (await page.request.get(`${site.url}/api/docs/${id}`)).json()) as { doc: { name: string; nodes: Record<string, unknown> } }).doc;

/** A new diagram named `name` in the first browser, stored and pushed; the second browser opens it. */
async function sharedDiagram(name: string) {
  const a = await home(first);
  await a.getByRole('button', { name: 'New diagram', exact: true }).click();
  await a.locator('.canvas').waitFor();
  const id = (await a.evaluate(() => localStorage.getItem('pellorn-last-doc')))!;
  await a.locator('.doc-name').fill(name);
  await expect.poll(async () => (await cloudDoc(a, id).catch(() => null))?.name).toBe(name);
  const b = await home(second);
  await row(b, name).locator('.home-row-main').click();
  await b.locator('.canvas').waitFor();
  return { a, b, id };
}

/**
 * The first browser goes Home, and its pass hears from the cloud only once the second browser has renamed
 * the diagram (autosaved and pushed) and the answer is called.
 */
async function homeWhileRenamedElsewhere(a: Page, b: Page, id: string, name: string): Promise<() => void> {
  const release = await holdListing(a);
  await a.getByRole('button', { name: 'Home', exact: true }).click();
  await a.locator('.home').waitFor();
  await b.locator('.doc-name').fill(name);
  await expect.poll(async () => (await cloudDoc(b, id)).name).toBe(name);
  return release;
}

test('a pass that pulls a newer copy of the open, unchanged document shows it in the editor, and the next save keeps it', async () => {
  const { a, b, id } = await sharedDiagram('Payments');
  (await homeWhileRenamedElsewhere(a, b, id, 'Payments by B'))();

  await row(a, 'Payments by B').locator('.home-row-main').click();
  await expect.poll(() => a.locator('.doc-name').inputValue()).toBe('Payments by B');
  expect(await a.locator('.tab-active .tab-name').textContent()).toBe('Payments by B');
  // The first browser's next edit is saved over the copy it now shows.
  await addComponent(a);
  await expect.poll(async () => Object.keys((await cloudDoc(a, id)).nodes).length).toBe(1);
  expect((await cloudDoc(a, id)).name).toBe('Payments by B');
  await a.close();
  await b.close();
});

test('a pulled copy of an open document with changes of its own is kept as a version, and the open copy stays', async () => {
  const { a, b, id } = await sharedDiagram('Invoices');
  const release = await homeWhileRenamedElsewhere(a, b, id, 'Invoices by B');
  // Back in the editor before the pass has heard from the cloud, with an edit autosave has not stored yet.
  await row(a, 'Invoices').locator('.home-row-main').click();
  await addComponent(a);
  release();

  await expect.poll(() => versionNames(a, id)).toEqual(['cloud copy before local changes']);
  await a.getByRole('button', { name: '⑂ Versions' }).click();
  await a.locator('.version-row').waitFor();
  expect(await a.locator('.version-name').allTextContents()).toEqual(['cloud copy before local changes']);
  expect(await a.locator('.doc-name').inputValue()).toBe('Invoices');
  expect(await a.locator('svg.canvas .node-label').count()).toBe(1);
  // The library holds the open copy, which the pass pushed over the cloud's.
  expect(await readLibrary(a, 'docs', id)).toMatchObject({ doc: { name: 'Invoices' } });
  await expect.poll(async () => (await cloudDoc(a, id)).name).toBe('Invoices');
  await a.locator('.version-row').getByTitle('restore this version').click();
  await expect.poll(() => a.locator('.doc-name').inputValue()).toBe('Invoices by B');
  await a.close();
  await b.close();
});
