import { describe, expect, test } from 'vitest';
import type { Page, Route } from 'playwright-core';
import { useSitesSuite } from './support/site';
import { freshSite, openAdmin, signUp, tab } from './support/sitePages';

const BOSS = 'boss@example.com';
const PNG = Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), Buffer.alloc(24, 1)]);
const suite = useSitesSuite();

/** A fresh site, an administrator on the blog tab, and optionally a post to open. The clock is the test's. */
async function studio({ post, clock = false }: { post?: string; clock?: boolean } = {}) {
  const s = await freshSite(suite, { admins: [BOSS] });
  await signUp(suite.chrome.context, s, BOSS);
  let id = '';
  if (post) id = (await (await suite.chrome.context.request.post(s.url + '/api/admin/blog/posts', { data: { title: post } })).json()).id;
  const page = await suite.chrome.context.newPage();
  const errors: string[] = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  const start = Date.parse('2026-06-01T09:00:00Z');
  if (clock) await page.clock.install({ time: start });
  await openAdmin(page, s);
  // From here on the page's timers move only when the test moves them.
  if (clock) await page.clock.pauseAt(start + 60_000);
  await tab(page, 'Blog').click();
  if (post) await page.locator('.ad-table tbody tr', { hasText: post }).click();
  const requests = (path: string, method = 'POST') => s.received.filter((r) => r.method === method && r.path === path);
  return { s, page, errors, id, requests };
}

const md = (page: Page) => page.getByPlaceholder('Write in markdown — or ask the AI to draft this post and edit it here.');
const status = (page: Page) => page.locator('.bl-status').innerText();
const button = (page: Page, name: string) => page.locator('.bl-bar').getByRole('button', { name, exact: true });

describe('blog studio', () => {
  test('creating: a cancelled or blank title makes nothing, a title opens the new post', async () => {
    const { s, page, errors } = await studio();
    await page.getByText('no posts yet — write the first one').waitFor();
    const creates = () => s.received.filter((r) => r.method === 'POST' && r.path === '/api/admin/blog/posts').length;
    const prompt = page.getByRole('dialog', { name: 'New post — title' });
    await page.getByRole('button', { name: '＋ New post' }).click();
    expect(await prompt.locator('input').getAttribute('placeholder')).toBe('e.g. Designing a rate limiter');
    await prompt.getByRole('button', { name: 'cancel' }).click();
    await page.getByRole('button', { name: '＋ New post' }).click();
    await prompt.locator('input').fill('   ');
    await prompt.locator('input').press('Enter');
    await prompt.getByRole('button', { name: 'cancel' }).click();
    expect(creates()).toBe(0);

    await page.getByRole('button', { name: '＋ New post' }).click();
    await prompt.locator('input').fill('Designing a rate limiter');
    await prompt.locator('input').press('Enter');
    await expect.poll(() => page.getByPlaceholder('Post title').inputValue()).toBe('Designing a rate limiter');
    expect(creates()).toBe(1);
    expect(await page.locator('.bl-bar .bl-draft').innerText()).toBe('draft');
    expect(await button(page, 'Saved').isDisabled()).toBe(true);
    await button(page, '← Posts').click();
    expect(await page.locator('.ad-table tbody tr').innerText()).toMatch(/Designing a rate limiter\s+\/blog\/designing-a-rate-limiter\/\s+draft\s+0\s+\d{4}-\d\d-\d\d\s+—/);
    expect(errors).toEqual([]);
  });

  test('the preview follows the text 400 ms after the last keystroke and ignores the metadata; keys, toolbar and covers', async () => {
    const { s, page, errors, requests } = await studio({ post: 'Rate limits', clock: true });
    const previews = () => requests('/api/admin/blog/preview');
    await page.clock.runFor(400);
    await expect.poll(() => previews().length).toBe(1);

    for (const [field, text] of [['Post title', ' v2'], ['react, debugging', 'go'], ['One-sentence description — shows in Google and on the card', 'Tokens.']]) {
      await page.getByPlaceholder(field).press('End');
      await page.getByPlaceholder(field).pressSequentially(text);
    }
    await page.locator('.bl-fields label', { hasText: 'author' }).locator('input').fill('Ann');
    await page.clock.runFor(1000);
    expect(previews()).toHaveLength(1);
    expect(await page.locator('.bl-preview-title').innerText()).toBe('Rate limits v2');

    await md(page).pressSequentially('# Hi');
    await page.clock.runFor(399);
    expect(previews()).toHaveLength(1);
    await page.clock.runFor(1);
    await expect.poll(() => previews().length).toBe(2);
    expect(previews()[1].body).toEqual({ md: '# Hi', slug: 'rate-limits', cover: '' });
    await expect.poll(() => page.locator('.bl-preview-body h1').innerText()).toBe('Hi');

    // The key saves, and keeps the page's own shortcuts out: Ctrl+S twice, the second with nothing changed.
    const puts = () => requests(`/api/admin/blog/posts/${s.received.find((r) => r.path.startsWith('/api/admin/blog/posts/'))!.path.split('/')[5]}`, 'PUT');
    await md(page).press('Control+s');
    await expect.poll(() => status(page)).toBe('saved');
    expect(await button(page, 'Saved').isDisabled()).toBe(true);
    await md(page).press('Control+s');
    await expect.poll(() => puts().length).toBe(2);
    expect(puts()[1].body).toMatchObject({ title: 'Rate limits v2', tags: 'go', author: 'Ann', description: 'Tokens.', content_md: '# Hi' });
    await md(page).press('Control+o');
    expect(await page.locator('.home').count()).toBe(0);

    // H2 on an empty selection in the middle of a line starts a paragraph; the caret ends after "Heading".
    await md(page).fill('one two');
    await md(page).evaluate((el) => (el as HTMLTextAreaElement).setSelectionRange(3, 3));
    await page.getByRole('button', { name: 'H2' }).click();
    await page.clock.runFor(20);
    expect(await md(page).inputValue()).toBe('one\n\n## Heading two');
    await expect.poll(() => md(page).evaluate((el) => [document.activeElement === el, (el as HTMLTextAreaElement).selectionStart, (el as HTMLTextAreaElement).selectionEnd])).toEqual([true, 15, 15]);
    await md(page).evaluate((el) => (el as HTMLTextAreaElement).setSelectionRange(0, 3));
    await page.getByRole('button', { name: 'B', exact: true }).click();
    expect(await md(page).inputValue()).toBe('**one**\n\n## Heading two');

    // Covers: "auto" is chosen at first; a pool cover takes the outline and reaches the preview.
    const covers = page.locator('.bl-covers button');
    expect(await covers.evaluateAll((bs) => bs.map((b) => b.getAttribute('title')))).toEqual(['auto — picked from the pool by the post\'s slug', 'rings', 'grid', 'waves', 'nodes', 'stairs', 'orbit']);
    expect(await page.locator('.bl-cover-on').getAttribute('title')).toMatch(/^auto/);
    await covers.nth(3).click();
    expect(await page.locator('.bl-cover-on').getAttribute('title')).toBe('waves');
    const count = previews().length;
    await page.clock.runFor(400);
    await expect.poll(() => previews().length).toBe(count + 1);
    expect((previews().at(-1)!.body as { cover: string }).cover).toBe('waves');
    await expect.poll(() => page.locator('.bl-preview-cover').innerHTML()).toBe(await covers.nth(3).innerHTML());
    expect(errors).toEqual([]);
  });

  test('publishing saves the edits first and reports the live address; unpublish, leaving and deleting', async () => {
    const { page, errors, id, requests } = await studio({ post: 'Backpressure' });
    const dialogs: string[] = [];
    page.on('dialog', (d) => {
      dialogs.push(d.message());
      void (dialogs.length === 1 ? d.dismiss() : d.accept());
    });
    await page.locator('.bl-fields label', { hasText: 'slug' }).locator('input').fill('back-pressure');
    await button(page, 'Publish').click();
    await expect.poll(() => status(page)).toBe('live at /blog/back-pressure/');
    const order = requests(`/api/admin/blog/posts/${id}`, 'PUT').concat(requests(`/api/admin/blog/posts/${id}/publish`));
    expect(order.map((r) => [r.method, r.body])).toEqual([
      ['PUT', expect.objectContaining({ slug: 'back-pressure' })],
      ['POST', { publish: true }],
    ]);
    const live = page.locator('.bl-bar').getByRole('link', { name: 'View live' });
    expect([await live.getAttribute('href'), await live.getAttribute('target'), await live.getAttribute('rel')]).toEqual(['/blog/back-pressure/', '_blank', 'noreferrer noopener']);
    expect(await page.locator('.bl-bar .bl-live').innerText()).toBe('live');
    await button(page, 'Unpublish').click();
    await expect.poll(() => status(page)).toBe('unpublished');
    await button(page, 'Publish').waitFor();

    // Nothing unsaved: leaving asks nothing.
    await button(page, '← Posts').click();
    await page.locator('.ad-table tbody tr', { hasText: '/blog/back-pressure/' }).click();
    await md(page).fill('draft text');
    await button(page, '← Posts').click();
    expect(dialogs).toEqual(['Discard unsaved changes?']);
    expect(await md(page).inputValue()).toBe('draft text');
    await button(page, '← Posts').click();
    await page.locator('.ad-table').waitFor();
    expect(dialogs).toEqual(['Discard unsaved changes?', 'Discard unsaved changes?']);

    await page.locator('.ad-table tbody tr', { hasText: 'Backpressure' }).click();
    expect(await md(page).inputValue()).toBe('');
    await button(page, 'Delete').click();
    const confirm = page.getByRole('dialog', { name: 'Delete this post?' });
    expect(await confirm.innerText()).toContain('“Backpressure” — this can\'t be undone.');
    await confirm.getByRole('button', { name: 'Delete' }).click();
    await page.getByText('no posts yet — write the first one').waitFor();
    expect(requests(`/api/admin/blog/posts/${id}`, 'DELETE')).toHaveLength(1);
    expect(errors).toEqual([]);
  });

  test('a failed save still publishes and the edits stay unsaved; edits made while a save runs stay unsaved; refresh drops them', async () => {
    const { s, page, errors, id, requests } = await studio({ post: 'Quorums' });
    s.setAnswer(`PUT /api/admin/blog/posts/${id}`, { status: 500, body: { error: 'the disk is full' } });
    await md(page).fill('quorum text');
    await button(page, 'Publish').click();
    await expect.poll(() => status(page)).toBe('live at /blog/quorums/');
    expect(requests(`/api/admin/blog/posts/${id}`, 'PUT')).toHaveLength(1);
    expect(requests(`/api/admin/blog/posts/${id}/publish`).map((r) => r.body)).toEqual([{ publish: true }]);
    expect(await page.locator('.bl-bar .bl-live').innerText()).toBe('live');
    expect(await button(page, 'Save').isEnabled()).toBe(true);
    s.setAnswer(`PUT /api/admin/blog/posts/${id}`, null);

    let held: Route | null = null;
    await page.route(`**/api/admin/blog/posts/${id}`, (route) => {
      if (route.request().method() !== 'PUT') return route.continue();
      held = route;
    });
    await button(page, 'Save').click();
    await expect.poll(() => held !== null).toBe(true);
    await md(page).pressSequentially(' more');
    await held!.continue();
    await expect.poll(() => status(page)).toBe('saved');
    expect(await button(page, 'Save').isEnabled()).toBe(true);
    await page.unroute(`**/api/admin/blog/posts/${id}`);

    const dialogs: string[] = [];
    page.on('dialog', (d) => {
      dialogs.push(d.message());
      void d.dismiss();
    });
    await page.getByRole('button', { name: '↻ refresh' }).click();
    await page.locator('.ad-table tbody tr', { hasText: 'Quorums' }).click();
    await expect.poll(() => md(page).inputValue()).toBe('quorum text');
    expect(dialogs).toEqual([]);
    expect(errors).toEqual([]);
  });

  test('an uploaded image is inserted as a block with its name and address; a refused one reports why', async () => {
    const { page, errors } = await studio({ post: 'Pictures', clock: true });
    await md(page).fill('intro text');
    const picker = page.locator('input[type=file]');
    expect(await picker.getAttribute('accept')).toBe('image/*');
    for (let i = 0; i < 2; i++) {
      await md(page).evaluate((el) => {
        const area = el as HTMLTextAreaElement;
        area.setSelectionRange(area.value.length, area.value.length);
      });
      await picker.setInputFiles({ name: 'Diagram.PNG', mimeType: 'image/png', buffer: PNG });
      await expect.poll(() => md(page).inputValue()).toMatch(new RegExp(`^intro text(\\n\\n!\\[Diagram\\]\\(/blog/images/[0-9a-f]{32}\\.png\\)){${i + 1}}$`));
      expect(await picker.inputValue()).toBe('');
    }
    await page.clock.runFor(400);
    await expect.poll(() => page.locator('.bl-preview-body img').count()).toBe(2);
    const src = await page.locator('.bl-preview-body img').first().getAttribute('src');
    expect((await page.request.get(page.url().replace(/\/$/, '') + src)).headers()['content-type']).toBe('image/png');

    await picker.setInputFiles({ name: 'sneaky.png', mimeType: 'image/png', buffer: Buffer.from('<svg xmlns="http://www.w3.org/2000/svg" onload="alert(1)"/>') });
    const failed = page.getByRole('dialog', { name: 'Upload failed' });
    expect(await failed.innerText()).toContain('only PNG, JPEG, GIF and WebP images are accepted');
    expect(errors).toEqual([]);
  });
});
