import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { useSitesSuite } from './support/site';
import type { SiteOptions } from '../../stand-ins/site/server';

const suite = useSitesSuite();

/** A fresh site and a signed-in page on it, which the account watch sends from the landing page home. */
async function signedInHome(options: SiteOptions = {}, email = 'ann@example.com') {
  const s = await suite.site(options);
  await suite.chrome.context.clearCookies();
  const page = await suite.chrome.context.newPage();
  const errors: string[] = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  expect((await page.request.post(s.url + '/api/auth/signup', { data: { email, password: 'long enough' } })).ok()).toBe(true);
  await page.goto(s.url + '/');
  await page.locator('.home').waitFor();
  return { s, page, errors };
}

const list = (page: Page) => page.locator('.home-list');
const row = (page: Page, name: string) => list(page).locator('.home-row', { has: page.locator('.home-name', { hasText: new RegExp(`^${name}$`) }) });
const button = (page: Page, name: string) => page.getByRole('button', { name, exact: true });

async function answer(page: Page, title: string, text: string) {
  const prompt = page.getByRole('dialog', { name: title });
  await prompt.locator('input').fill(text);
  await prompt.locator('input').press('Enter');
}

const crumbs = (page: Page) => page.getByRole('navigation', { name: 'breadcrumb' }).textContent();

describe('home page', () => {
  test('browses and edits folders, creates diagrams in them and comes back to them', async () => {
    const { page, errors } = await signedInHome();
    // The first start stored the sample; it is the library's only document.
    await row(page, 'checkout-platform').waitFor();
    expect(await page.locator('.home-chip').innerText()).toBe('ann@example.com');
    expect(await button(page, '📊 Admin').count()).toBe(0);

    await button(page, 'New folder').click();
    await answer(page, 'New folder', 'Work');
    await row(page, 'Work').getByText('0 diagrams').waitFor();
    await row(page, 'Work').click();
    await expect.poll(() => crumbs(page)).toBe('All diagrams/Work');
    await list(page).getByText('this folder is empty — create a diagram or a subfolder here').waitFor();
    await button(page, 'New folder').click();
    await answer(page, 'New folder', 'Deep');
    await row(page, 'Deep').click();
    await expect.poll(() => crumbs(page)).toBe('All diagrams/Work/Deep');

    await button(page, 'New from sample').click();
    await page.locator('.canvas').waitFor();
    await page.keyboard.press('Control+o');
    // A row skips its contents (content-visibility) until the frame after it mounts; its innerText is empty till then.
    await expect.poll(() => row(page, 'checkout-platform').innerText()).toMatch(/recent[\s\S]*\d+ components · just now/);

    await page.getByRole('navigation', { name: 'breadcrumb' }).getByRole('button', { name: 'Work' }).click();
    await row(page, 'Deep').getByText('1 diagram').waitFor();
    await button(page, 'All diagrams').click();
    await row(page, 'Work').getByText('1 folder · 1 diagram').waitFor();

    await row(page, 'Work').click();
    await button(page, 'Rename folder').click();
    await answer(page, 'Rename folder', 'Projects');
    await expect.poll(() => crumbs(page)).toBe('All diagrams/Projects');
    await button(page, 'Delete folder').click();
    await page.getByRole('dialog', { name: 'Delete folder “Projects”?' }).getByRole('button', { name: 'Delete' }).click();
    // Its parent, the top level, now holds what it held.
    await expect.poll(() => crumbs(page)).toBe('All diagrams');
    await row(page, 'Deep').waitFor();
    expect(await row(page, 'Projects').count()).toBe(0);
    expect(errors).toEqual([]);
  });

  test('copies, pastes, moves, renames and deletes diagrams from the rows and the context menus', async () => {
    const { page, errors } = await signedInHome({ admins: ['boss@example.com'] }, 'boss@example.com');
    await button(page, '📊 Admin').waitFor();
    await page.evaluate(() => localStorage.setItem('pellorn-mindmap', '1'));
    await page.reload();
    await button(page, 'New mindmap').waitFor();

    await button(page, 'New diagram').click();
    await page.locator('.canvas').waitFor();
    await page.keyboard.press('Control+o');
    const first = row(page, 'untitled architecture');
    await first.hover();
    await first.getByRole('button', { name: 'Copy' }).click();
    await button(page, 'Paste “untitled architec…”').click();
    await row(page, 'untitled architecture \\(copy\\)').waitFor();

    await list(page).click({ button: 'right', position: { x: 400, y: 200 } });
    const menu = page.getByRole('menu');
    expect(await menu.getByRole('menuitem').allInnerTexts()).toEqual(['Paste “untitled architec…” here', 'New diagram', 'New mindmap', 'New folder']);
    await menu.getByRole('menuitem', { name: 'New folder' }).click();
    await answer(page, 'New folder', 'Archive');
    // The folder's row goes in above the documents: hover the copy once it has moved down.
    await row(page, 'Archive').waitFor();

    const copy = row(page, 'untitled architecture \\(copy\\)');
    await copy.hover();
    await copy.getByRole('combobox', { name: 'move to folder' }).selectOption({ label: 'Archive' });
    await row(page, 'Archive').getByText('1 diagram').waitFor();
    expect(await copy.count()).toBe(0);

    await first.click({ button: 'right' });
    expect(await menu.getByRole('menuitem').allInnerTexts()).toEqual(['Open', 'Copy', 'Rename', 'Delete']);
    await menu.getByRole('menuitem', { name: 'Rename' }).click();
    await answer(page, 'Rename diagram', 'Payments');
    await row(page, 'Payments').waitFor();
    // The open document and its tab carry the new name too.
    await page.keyboard.press('Escape');
    await row(page, 'Payments').locator('.home-row-main').click();
    expect(await page.locator('.tab-active .tab-name').innerText()).toBe('Payments');
    await page.waitForTimeout(900);
    expect(await page.locator('.tab-active .tab-name').innerText()).toBe('Payments');
    await page.keyboard.press('Control+o');

    await row(page, 'Payments').hover();
    await row(page, 'Payments').getByRole('button', { name: 'Delete' }).click();
    await page.getByRole('dialog', { name: 'Delete “Payments”?' }).getByRole('button', { name: 'Delete' }).click();
    await row(page, 'Archive').waitFor();
    await expect.poll(() => row(page, 'Payments').count()).toBe(0);
    // The deleted open document is not brought back by the editor's copy.
    await page.waitForTimeout(900);
    await page.reload();
    await row(page, 'Archive').waitFor();
    expect(await row(page, 'Payments').count()).toBe(0);
    expect(await page.evaluate(() => localStorage.getItem('pellorn-tabs'))).not.toContain('Payments');
    expect(errors).toEqual([]);
  });
  test('a new mindmap opens with its central topic selected and the keys on the map: Tab, typing and Enter build it', async () => {
    const { page, errors } = await signedInHome();
    await page.evaluate(() => localStorage.setItem('pellorn-mindmap', '1'));
    await page.reload();
    await button(page, 'New mindmap').click();
    await page.locator('.mind-node.mind-sel', { hasText: 'Central topic' }).waitFor();
    expect(await page.evaluate(() => document.activeElement?.className)).toContain('mind-area');
    await page.keyboard.press('Tab');
    await page.locator('input.mind-edit').waitFor();
    await page.keyboard.type('API');
    await page.keyboard.press('Enter');
    await page.keyboard.type('Jobs');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Escape');
    expect((await page.locator('.mind-text').allTextContents()).sort()).toEqual(['API', 'Central topic', 'Jobs', '…']);
    expect(await page.locator('.mind-area').count()).toBe(1);
    expect(errors).toEqual([]);
  });
});
