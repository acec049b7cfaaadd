import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { readLibrary, useSitesSuite } from './support/site';

const suite = useSitesSuite();

/** Selects the first node by a real click at its centre. */
async function clickFirstNode(page: Page) {
  const box = await page.locator('.node-rect').first().boundingBox();
  if (!box) throw new Error('no node on the canvas');
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

async function open(url: string): Promise<{ page: Page; errors: string[] }> {
  const page = await suite.chrome.context.newPage();
  const errors: string[] = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url);
  return { page, errors };
}

const sharedDoc = {
  docVersion: 1,
  id: 'shared-doc-1',
  name: 'Shared design',
  nodes: { a: { type: 'server', x: 100, y: 100, label: 'shared-api' } },
  edges: {},
  meta: { createdAt: '2025-01-01T00:00:00.000Z', modifiedAt: '2025-01-01T00:00:00.000Z' },
};

describe('start-up', () => {
  test('opens the sample, saves it as "sample-checkout" and marks the editor host noindex', async () => {
    const s = await suite.site();
    const { page, errors } = await open(s.editorUrl + '/');
    await page.waitForSelector('.node-label');
    expect(await page.locator('.node-label').count()).toBeGreaterThan(0);
    await expect.poll(() => readLibrary(page, 'docs', 'sample-checkout')).toMatchObject({ folderId: null });
    expect(await page.evaluate(() => localStorage.getItem('pellorn-last-doc'))).toBe('sample-checkout');
    expect(await page.locator('meta[name="robots"][content="noindex, nofollow"]').count()).toBe(1);
    expect(await page.locator('meta[name="robots"]').count()).toBe(1);
    expect(errors).toEqual([]);
    await page.close();
  });

  test('on another host the page starts on the landing page without the noindex mark', async () => {
    const s = await suite.site();
    const { page, errors } = await open(s.url + '/');
    await page.waitForSelector('.page-landing');
    expect(await page.locator('meta[name="robots"][content="noindex, nofollow"]').count()).toBe(0);
    expect(await page.evaluate(() => document.documentElement.getAttribute('data-theme'))).toMatch(/^(light|dark)$/);
    await expect.poll(() => readLibrary(page, 'docs', 'sample-checkout')).toBeTruthy();
    expect(errors).toEqual([]);
    await page.close();
  });

  test('an edit made with the keyboard is back after a reload', async () => {
    const s = await suite.site();
    const { page } = await open(s.editorUrl + '/');
    await page.waitForSelector('.node-label');
    const before = await page.locator('.node-label').count();
    await clickFirstNode(page);
    await page.keyboard.press('Delete');
    await expect.poll(() => page.locator('.node-label').count()).toBe(before - 1);
    await expect
      .poll(async () => Object.keys(((await readLibrary(page, 'docs', 'sample-checkout')) as { doc: { nodes: object } }).doc.nodes).length)
      .toBe(before - 1);
    await page.reload();
    await page.waitForSelector('.canvas');
    await expect.poll(() => page.locator('.node-label').count()).toBe(before - 1);
    await page.close();
  });

  test('lays out the editor at 1440 × 900: palette, stage, inspector and tab bar; a closed panel is clipped, not squeezed', async () => {
    const s = await suite.site();
    const { page } = await open(s.editorUrl + '/');
    await page.waitForSelector('.node-label');
    const box = async (selector: string) => (await page.locator(selector).first().boundingBox())!;
    const [palette, stage, inspector, tabbar] = await Promise.all(['.palette', '.stage', '.inspector', '.tabbar'].map(box));
    expect([palette.x, palette.width]).toEqual([0, 240]);
    expect([inspector.x + inspector.width, inspector.width]).toEqual([1440, 288]);
    expect(stage.x).toBeGreaterThanOrEqual(240);
    expect(stage.x + stage.width).toBeLessThanOrEqual(1440 - 288);
    expect([tabbar.y + tabbar.height, tabbar.width]).toEqual([900, 1440]);
    // With nothing selected the inspector is still a full-height panel of its own.
    expect(inspector.height).toBe(tabbar.y - inspector.y);

    await page.locator('.stage').click({ position: { x: 5, y: 400 } });
    await page.keyboard.press('[');
    await expect.poll(async () => (await box('.panel-slot')).width).toBe(0);
    expect((await page.locator('.palette').evaluate((el) => el.getBoundingClientRect().width))).toBe(240);
    await page.keyboard.press('[');
    await expect.poll(async () => (await box('.palette')).width).toBe(240);
    await page.close();
  });

  test('applies the stored theme and follows the system scheme while it is "system"', async () => {
    const s = await suite.site();
    const page = await suite.chrome.context.newPage();
    await page.emulateMedia({ colorScheme: 'light' });
    await page.goto(s.editorUrl + '/');
    const theme = () => page.evaluate(() => document.documentElement.getAttribute('data-theme'));
    await expect.poll(theme).toBe('light');
    await page.emulateMedia({ colorScheme: 'dark' });
    await expect.poll(theme).toBe('dark');
    await page.evaluate(() => localStorage.setItem('pellorn-theme', 'light'));
    await page.reload();
    await expect.poll(theme).toBe('light');
    expect(await page.evaluate(() => getComputedStyle(document.body).backgroundColor)).toBe('rgb(246, 248, 250)');
    await page.close();
  });
});

describe('routes', () => {
  test('a share link shows the read-only view, keeps its address and saves no edit', async () => {
    const s = await suite.site({ shares: { 'abc_-1': { doc: sharedDoc } } });
    const { page } = await open(s.editorUrl + '/s/abc_-1');
    await page.getByText("read-only shared view — changes won't be saved.").waitFor();
    await page.getByText('shared-api').waitFor();
    expect(new URL(page.url()).pathname).toBe('/s/abc_-1');
    await clickFirstNode(page);
    await page.keyboard.press('Delete');
    await expect.poll(() => page.locator('.node-label').count()).toBe(0);
    await page.waitForTimeout(900);
    expect(await readLibrary(page, 'docs', 'shared-doc-1')).toBeUndefined();
    expect(s.received.map((r) => r.path)).toContain('/api/share/abc_-1');
    await page.close();
  });

  test('a failing share link ends on "/" with the default document', async () => {
    const s = await suite.site({ shares: { broken: { status: 500 } } });
    const { page } = await open(s.editorUrl + '/s/broken');
    await expect.poll(() => new URL(page.url()).pathname).toBe('/');
    await expect.poll(() => readLibrary(page, 'docs', 'sample-checkout')).toBeTruthy();
    expect(await page.getByText('read-only shared view', { exact: false }).count()).toBe(0);
    await page.close();
  });

  test('a template link opens a saved copy under a fresh id and reports it; an upper-case slug asks for nothing', async () => {
    const template = { ...sharedDoc, id: 'template-source', name: 'Event pipeline' };
    const s = await suite.site({ files: { '/templates/assets/event-pipeline.json': template } });
    const page = await suite.chrome.context.newPage();
    const asked: string[] = [];
    page.on('request', (r) => asked.push(new URL(r.url()).pathname));

    await page.goto(s.editorUrl + '/?template=Event-Pipeline');
    await page.waitForSelector('.node-label');
    await expect.poll(() => readLibrary(page, 'docs', 'sample-checkout')).toBeTruthy();
    expect(asked.filter((p) => p.startsWith('/templates/'))).toEqual([]);
    expect(new URL(page.url()).search).toBe('?template=Event-Pipeline');

    await page.goto(s.editorUrl + '/?template=event-pipeline');
    await page.getByText('shared-api').waitFor();
    expect(page.url()).toBe(s.editorUrl + '/');
    // The copy is drawn before it is saved and remembered as the last document.
    const lastDoc = () => page.evaluate(() => localStorage.getItem('pellorn-last-doc'));
    await expect.poll(lastDoc).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    const id = await lastDoc();
    await expect.poll(() => readLibrary(page, 'docs', id!)).toMatchObject({ doc: { name: 'Event pipeline', id } });
    expect(await page.evaluate(() => JSON.parse(localStorage.getItem('pellorn-tabs') ?? '[]'))).toContainEqual({ id, name: 'Event pipeline' });
    await expect.poll(() => s.tracked()).toContainEqual({ name: 'template_opened', meta: { slug: 'event-pipeline' } });
    await page.close();
  });

  test('a live-room link opens the room document, asks for a name and joins; a hand-typed room id gets a fresh UUID room', async () => {
    const s = await suite.site();
    const { page } = await open(s.editorUrl + '/c/room-1');
    await page.getByText('Joining a live session — what should we call you?').waitFor();
    expect(new URL(page.url()).pathname).toBe('/');
    expect(await page.getByPlaceholder('your name, shown to everyone in the room').count()).toBe(1);
    await page.getByPlaceholder('your name, shown to everyone in the room').fill('Ada');
    await page.keyboard.press('Enter');
    await page.locator('.topbar button.btn-collab-live').waitFor();
    expect(await page.locator('.collab-avatar-me').getAttribute('title')).toBe('Ada (you)');
    expect(await page.locator('.doc-name').inputValue()).toBe('shared session');
    expect(s.relay.rooms()).toHaveLength(1);
    expect(s.relay.rooms()[0]).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(await page.locator('.node-label').count()).toBe(0);
    await page.close();
  });
});
