import { mkdir, readFile } from 'node:fs/promises';
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { parseDocument, stringifyDocument } from '@vantrel/document';
import { clickAt, makeDoc, node, openDoc, storedDoc } from './support/canvasPage';
import { useSiteSuite } from './support/site';

// The editor's top bar driven as a user would, against the site stand-in (which also serves web/dist).
const suite = useSiteSuite();

const TWO_NODES = { a: node('gateway', 100, 100), b: node('orders', 400, 100) };
const twoNodes = (id: string, name = 'shop') =>
  makeDoc(id, { name, nodes: TWO_NODES, edges: { e1: { from: 'a', to: 'b', fromSide: 'right', toSide: 'left' } } });

const labels = (page: Page) => page.locator('svg.canvas .node-label').allTextContents();
const dialog = async (page: Page) => {
  const d = page.getByRole('dialog');
  await d.waitFor();
  return { title: await d.locator('.modal-head').textContent(), body: await d.locator('.modal-body').textContent() };
};
const closeDialog = (page: Page) => page.getByRole('dialog').getByRole('button').first().click();

async function fileMenu(page: Page, entry: string) {
  await page.getByRole('button', { name: 'File', exact: true }).click();
  await page.locator('.file-menu .ctx-item', { hasText: entry }).click();
}

async function importFile(page: Page, name: string, text: string) {
  const chooser = page.waitForEvent('filechooser');
  await fileMenu(page, 'Open .vantrel…');
  await (await chooser).setFiles({ name, mimeType: 'application/json', buffer: Buffer.from(text) });
}

describe('File menu', () => {
  test('lists save, open, the exports and the share link with their hints', async () => {
    const page = await openDoc(suite.chrome.context, suite.site.url, twoNodes('tb-menu'));
    await page.getByRole('button', { name: 'File', exact: true }).click();
    const rows = await page.locator('.file-menu > *').evaluateAll((els) =>
      els.map((el) => (el.classList.contains('ctx-divider') ? '—' : `${el.firstChild?.textContent} | ${el.querySelector('.file-hint')?.textContent}`)),
    );
    expect(rows).toEqual([
      'Save as .vantrel | the portable diagram file',
      'Open .vantrel… | or a .json diagram',
      '—',
      'Export JSON | the document — re-importable',
      'Export PNG | crisp 2× image',
      'Export JPG | smaller file',
      'Export SVG | vector — infinite zoom',
      '—',
      'Share link | read-only snapshot',
    ]);
    await page.locator('.canvas-wrap').click({ position: { x: 5, y: 5 } });
    expect(await page.locator('.file-menu').count()).toBe(0);
    await page.close();
  });

  test('Save and Export JSON download the canonical text under the name with runs of blanks as "-"', async () => {
    const page = await openDoc(suite.chrome.context, suite.site.url, twoNodes('tb-save', 'check  out\tflow'));
    for (const [entry, name] of [
      ['Save as .vantrel', 'check-out-flow.vantrel'],
      ['Export JSON', 'check-out-flow.vantrel.json'],
    ]) {
      const download = page.waitForEvent('download');
      await fileMenu(page, entry);
      const file = await download;
      expect(file.suggestedFilename()).toBe(name);
      const text = await readFile((await file.path())!, 'utf8');
      expect(text).toBe(stringifyDocument(parseDocument(JSON.stringify(twoNodes('tb-save', 'check  out\tflow')))));
    }
    await page.close();
  });

  test('an import that is not JSON, or of a newer format, fails and keeps the open document', async () => {
    const page = await openDoc(suite.chrome.context, suite.site.url, twoNodes('tb-import'));
    const before = await labels(page);
    for (const [name, text] of [
      ['notes.vantrel', 'these are not the droids'],
      ['future.vantrel', JSON.stringify({ ...twoNodes('tb-future'), docVersion: 2 })],
    ]) {
      await importFile(page, name, text);
      expect(await dialog(page)).toEqual({ title: 'Import failed', body: 'Not a valid vantrel document.' });
      await closeDialog(page);
      expect(await labels(page)).toEqual(before);
      expect(await page.locator('.doc-name').inputValue()).toBe('shop');
    }

    // A valid file opens with a fresh history; the same file chosen twice is imported twice.
    const other = makeDoc('tb-imported', { name: 'imported', nodes: { q: node('mailbox', 200, 200) } });
    await importFile(page, 'imported.vantrel', JSON.stringify(other));
    await page.locator('svg.canvas .node-label', { hasText: 'mailbox' }).waitFor();
    expect(await page.locator('[title="undo (Ctrl+Z)"]').isDisabled()).toBe(true);
    expect((await storedDoc(page, 'tb-import')).name).toBe('shop');
    await page.locator('.doc-name').fill('imported, renamed');
    await importFile(page, 'imported.vantrel', JSON.stringify(other));
    await page.waitForFunction(() => (document.querySelector('.doc-name') as HTMLInputElement).value === 'imported');
    await page.close();
  });

  test('an import over a library document that is not open keeps that document as a version first', async () => {
    const keep = makeDoc('tb-keep', { name: 'Keep me', nodes: { k: node('ledger', 150, 150) } });
    const page = await openDoc(suite.chrome.context, suite.site.url, keep);
    await importFile(page, 'other.vantrel', JSON.stringify(makeDoc('tb-other', { name: 'other' })));
    await page.waitForFunction(() => (document.querySelector('.doc-name') as HTMLInputElement).value === 'other');

    await importFile(page, 'older.vantrel', JSON.stringify(makeDoc('tb-keep', { name: 'Older export' })));
    await page.waitForFunction(() => (document.querySelector('.doc-name') as HTMLInputElement).value === 'Older export');
    expect(await labels(page)).toEqual([]);
    await page.getByRole('button', { name: '⑂ Versions' }).click();
    await page.locator('.version-row').waitFor();
    expect(await page.locator('.version-name').allTextContents()).toEqual(['before opening older.vantrel']);
    await page.locator('.version-row').getByTitle('restore this version').click();
    await page.locator('svg.canvas .node-label', { hasText: 'ledger' }).waitFor();
    expect((await storedDoc(page, 'tb-keep')).name).toBe('Keep me');
    await page.close();
  });
});

describe('versions', () => {
  test('save, edit, diff shows the edit, restore, and undo brings the edit back', async () => {
    const page = await openDoc(suite.chrome.context, suite.site.url, twoNodes('tb-versions'));
    const versions = page.getByRole('button', { name: '⑂ Versions' });
    await versions.click();
    expect(await page.locator('.versions-empty').textContent()).toBe('no saved versions yet — save one, keep designing, then diff');
    await page.getByText('＋ Save current as version…').click();
    const field = page.getByRole('dialog').locator('input');
    expect(await field.inputValue()).toBe('v1');
    await field.press('Enter');
    await page.locator('.version-row').waitFor();
    expect(await page.locator('.version-name').allTextContents()).toEqual(['v1']);
    expect(await page.locator('.version-date').textContent()).toMatch(/^\d{4}-\d\d-\d\d \d\d:\d\d$/);

    // The edit: a duplicate of "gateway".
    await clickAt(page, 175, 150);
    await page.locator('.inspector .insp-label').waitFor();
    await page.keyboard.press('Control+d');
    await page.waitForFunction(() => document.querySelectorAll('svg.canvas .node-label').length === 3);
    const edited = await labels(page);

    await versions.click();
    await page.locator('.version-row').getByRole('button', { name: 'diff' }).click();
    expect(await page.locator('.chip-diff').textContent()).toBe('diffing vs “v1”✕');
    expect(await versions.getAttribute('class')).toBe('btn btn-diffing');
    expect(await page.locator('.node-diff-added').count()).toBe(1);

    await versions.click();
    expect(await page.locator('.ctx-item', { hasText: 'Save current' }).count()).toBe(1);
    await page.getByText('＋ Save current as version…').click();
    expect(await page.getByRole('dialog').locator('input').inputValue()).toBe('v2');
    await page.getByRole('dialog').locator('input').press('Escape');
    await page.locator('.version-row').getByTitle('restore this version').click();
    await page.waitForFunction(() => document.querySelectorAll('svg.canvas .node-label').length === 2);
    expect(await page.locator('.chip-diff').count()).toBe(0);
    expect((await storedDoc(page, 'tb-versions')).nodes).toEqual(TWO_NODES);

    await page.getByTitle("undo (Ctrl+Z)").click();
    await page.waitForFunction(() => document.querySelectorAll('svg.canvas .node-label').length === 3);
    expect(await labels(page)).toEqual(edited);

    await versions.click();
    await page.locator('.version-row').getByTitle('delete version').click();
    await page.locator('.versions-empty').waitFor();
    await page.close();
  });
});

describe('share link', () => {
  test('posts a copy under a fresh id, copies the read-only link, and the link opens the shared view', async () => {
    const page = await openDoc(suite.chrome.context, suite.site.url, twoNodes('tb-share'));
    await suite.chrome.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: suite.site.editorUrl });
    await fileMenu(page, 'Share link');
    const shown = await dialog(page);
    expect(shown.title).toBe('Read-only link copied to clipboard');
    const link = shown.body!;
    expect(link).toMatch(new RegExp(`^${suite.site.editorUrl.replace(/[.]/g, '\\.')}/s/[A-Za-z0-9_-]+$`));
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(link);
    const post = suite.site.received.find((r) => r.method === 'POST' && r.path === '/api/share/')!.body as { docId: string; doc: { id: string; name: string } };
    expect(post.docId).not.toBe('tb-share');
    expect(post.doc).toMatchObject({ id: post.docId, name: 'shop' });
    await closeDialog(page);

    const shared = await suite.chrome.context.newPage();
    await shared.goto(link);
    await shared.getByText('read-only shared view').waitFor();
    expect(await labels(shared)).toEqual(await labels(page));
    await shared.close();

    suite.site.setShareCreate({ status: 429, error: 'too many links today' });
    await fileMenu(page, 'Share link');
    expect(await dialog(page)).toEqual({ title: 'Share link', body: 'too many links today' });
    await closeDialog(page);
    suite.site.setShareCreate({ status: 502 });
    await fileMenu(page, 'Share link');
    expect(await dialog(page)).toEqual({ title: 'Share link', body: 'could not create link' });
    suite.site.setShareCreate('store');
    await page.close();
  });
});

describe('theme and narrow windows', () => {
  test('the theme drop-down switches and remembers the theme', async () => {
    const page = await openDoc(suite.chrome.context, suite.site.url, twoNodes('tb-theme'));
    const select = page.getByLabel('theme');
    expect(await select.locator('option').allTextContents()).toEqual(['Dark', 'Light', 'System']);
    await select.selectOption('light');
    expect(await page.evaluate(() => document.documentElement.dataset.theme)).toBe('light');
    await page.reload();
    await page.waitForSelector('svg.canvas');
    expect(await page.getByLabel('theme').inputValue()).toBe('light');
    expect(await page.evaluate(() => document.documentElement.dataset.theme)).toBe('light');
    await page.getByLabel('theme').selectOption('dark');
    expect(await page.evaluate(() => document.documentElement.dataset.theme)).toBe('dark');
    await page.close();
  });

  // Set TOPBAR_SHOTS to a folder to keep a picture of the bar at each width and theme.
  test.each([
    [1760, false, { dividers: true, chips: true, wordText: true }],
    [1600, false, { dividers: false, chips: true, wordText: true }],
    [1400, false, { dividers: false, chips: false, wordText: true }],
    [1240, false, { dividers: false, chips: false, wordText: false }],
    // Just above each step the row is at its fullest; a diff adds its chip.
    [1601, true, { dividers: true, chips: true, wordText: true }],
    [1440, true, { dividers: false, chips: true, wordText: true }],
    [1401, true, { dividers: false, chips: true, wordText: true }],
    [1241, true, { dividers: false, chips: false, wordText: true }],
    [1240, true, { dividers: false, chips: false, wordText: false }],
  ])('at %i px (diffing: %s) the row keeps what fits, every control whole', async (width, diffing, shown) => {
    const page = await openDoc(suite.chrome.context, suite.site.url, twoNodes(`tb-w${width}${diffing ? 'd' : ''}`, 'payments platform'));
    await page.setViewportSize({ width, height: 800 });
    if (diffing) {
      await page.getByRole('button', { name: '⑂ Versions' }).click();
      await page.getByText('＋ Save current as version…').click();
      await page.getByRole('dialog').locator('input').fill('AI proposal');
      await page.getByRole('dialog').locator('input').press('Enter');
      await page.locator('.version-row').getByRole('button', { name: 'diff' }).click();
      await page.locator('.chip-diff').waitFor();
      await page.keyboard.press('Escape');
    }
    const visible = (sel: string) => page.locator(sel).first().isVisible();
    expect(await visible('.topbar-div')).toBe(shown.dividers);
    expect(await visible('.chip-counts')).toBe(shown.chips);
    expect(await visible('.chip-asm')).toBe(shown.chips);
    expect(await visible('.chip-risk')).toBe(shown.chips);
    expect(await visible('.wm-text')).toBe(shown.wordText);
    expect(await visible('.wm-badge')).toBe(true);
    // Nothing of the row is pushed out of the window, and no control is cut: each shows all of its
    // content inside its own box, within the row, without overlapping the next.
    const boxes = await page.locator('.topbar').evaluate((bar) => {
      const items = [...bar.querySelectorAll(':scope > *, .chip-diff > button')].filter((el) => (el as HTMLElement).offsetWidth > 0 && el.tagName !== 'INPUT');
      return {
        overflow: bar.scrollWidth - bar.clientWidth,
        cut: items.filter((el) => el.scrollWidth > el.clientWidth + 1 && !el.classList.contains('doc-name')).map((el) => el.className),
        rights: [...bar.children].filter((el) => (el as HTMLElement).offsetWidth > 0).map((el) => [el.getBoundingClientRect().left, el.getBoundingClientRect().right]),
      };
    });
    expect(boxes.overflow).toBe(0);
    expect(boxes.cut).toEqual([]);
    boxes.rights.forEach(([, right], i) => expect(right).toBeLessThanOrEqual(i + 1 < boxes.rights.length ? boxes.rights[i + 1][0] : width));
    const right = await page.locator('.topbar button', { hasText: 'File' }).evaluate((el) => el.getBoundingClientRect().right);
    expect(right).toBeLessThanOrEqual(width);
    expect(await page.locator('.doc-name').evaluate((el) => el.getBoundingClientRect().width)).toBeGreaterThanOrEqual(90);
    // A shortened name is still there in full on the chip's tooltip.
    if (diffing) expect(await page.locator('.chip-diff').getAttribute('title')).toBe('diffing vs “AI proposal”');
    const dir = process.env.TOPBAR_SHOTS;
    if (dir) {
      await mkdir(dir, { recursive: true });
      for (const theme of ['dark', 'light']) {
        await page.getByLabel('theme').selectOption(theme);
        await page.screenshot({ path: `${dir}/topbar-${width}${diffing ? '-diff' : ''}-${theme}.png`, clip: { x: 0, y: 0, width, height: 140 } });
      }
      await page.getByLabel('theme').selectOption('system');
    }
    await page.close();
  });
});
