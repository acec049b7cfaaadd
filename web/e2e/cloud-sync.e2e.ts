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
