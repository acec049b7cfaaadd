import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { launchChromium, type RunningBrowser } from './support/browser';
import { startEditorSite, type RunningSite } from './support/site';
import { openAdmin, signUp, tab } from './support/sitePages';

// Markup from the site's server planted with scripts and handlers; each one would record its name in
// `window.ran` if it ever ran on the page.
const mark = (name: string) => `window.ran=(window.ran||[]).concat('${name}')`;
const evilSvg = (name: string) =>
  `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10" onload="${mark(`${name}-onload`)}"><script>${mark(`${name}-script`)}</script>` +
  `<foreignObject><img src="x" onerror="${mark(`${name}-foreign`)}"></foreignObject>` +
  `<image href="x" onerror="${mark(`${name}-image`)}"/><a href="javascript:${mark(`${name}-link`)}"><rect class="drawn" width="10" height="10"/></a></svg>`;

let chrome: RunningBrowser;
let site: RunningSite;

beforeAll(async () => {
  chrome = await launchChromium();
  site = await startEditorSite({
    admins: ['boss@example.com'],
    files: {
      '/templates/featured.json': { templates: [{ slug: 'evil', svg: evilSvg('featured'), title: `<img src=x onerror="${mark('featured-title')}">`, description: 'd' }] },
      '/blog/latest.json': { posts: [{ slug: 'evil', cover: evilSvg('latest'), title: 'Latest', description: 'd' }] },
    },
  });
  site.setCovers({ evil: evilSvg('pool'), calm: '<svg viewBox="0 0 10 10"><circle class="drawn" r="4" cx="5" cy="5"/></svg>' });
});
afterAll(async () => {
  await chrome?.close();
  await site?.close();
});

/** What ran, once every planted image has finished loading or failing. */
async function ran(page: Page, scope: string): Promise<unknown> {
  await expect.poll(() => page.evaluate((s) => [...document.querySelectorAll(`${s} img`)].every((i) => (i as HTMLImageElement).complete), scope)).toBe(true);
  return page.evaluate(() => (window as unknown as { ran?: string[] }).ran ?? []);
}

/** Script elements, handler attributes and javascript: links left in a part of the page. */
const leftovers = (page: Page, scope: string) =>
  page.evaluate(
    (s) =>
      [...document.querySelectorAll(`${s} *`)].flatMap((el) => [
        ...(el.localName === 'script' || el.localName === 'foreignobject' ? [el.localName] : []),
        ...[...el.attributes].filter((a) => a.name.startsWith('on') || /javascript:/i.test(a.value)).map((a) => `${el.localName}@${a.name}`),
      ]),
    scope,
  );

describe('server markup on the product origin', () => {
  test('the landing page draws the featured and latest covers without running anything in them', async () => {
    const page = await chrome.context.newPage();
    const dialogs: string[] = [];
    page.on('dialog', (d) => {
      dialogs.push(d.message());
      void d.dismiss();
    });
    await page.goto(site.url + '/');
    await page.locator('#templates .ld-tplcover .drawn').waitFor();
    await page.locator('#blog .ld-blogcover .drawn').waitFor();
    expect(await page.locator('#templates .ld-card h3').innerText()).toBe(`<img src=x onerror="${mark('featured-title')}">`);
    expect(await ran(page, '.landing')).toEqual([]);
    expect(await leftovers(page, '.ld-cards')).toEqual([]);
    expect(dialogs).toEqual([]);
  });

  test('the blog studio draws the cover pool and the preview of a post body without running anything in them', async () => {
    await chrome.context.clearCookies();
    await signUp(chrome.context, site, 'boss@example.com');
    const api = (method: string, path: string, data?: unknown) => chrome.context.request.fetch(site.url + path, { method, data });
    const { id } = await (await api('POST', '/api/admin/blog/posts', { title: 'Planted' })).json();
    const { post } = await (await api('GET', `/api/admin/blog/posts/${id}`)).json();
    const body = [
      'Safe **text** stays.',
      `<script>${mark('body-script')}</script>`,
      `<img src="x" onerror="${mark('body-img')}">`,
      `<iframe srcdoc="<script>${mark('body-frame')}</script>"></iframe>`,
      `<a href="javascript:${mark('body-link')}">link</a>`,
    ].join('\n\n');
    await api('PUT', `/api/admin/blog/posts/${id}`, { ...post, cover: 'evil', content_md: body });

    const page = await chrome.context.newPage();
    await openAdmin(page, site);
    await tab(page, 'Blog').click();
    await page.locator('.ad-table tbody tr', { hasText: 'Planted' }).click();
    await page.locator('.bl-preview-body strong', { hasText: 'text' }).waitFor();
    await page.locator('.bl-preview-cover .drawn').waitFor();
    await page.locator('.bl-covers button[title="calm"] .drawn').waitFor();
    expect(await page.locator('.bl-preview-body img').count()).toBe(1);
    expect(await page.locator('.bl-preview-body iframe').count()).toBe(0);
    expect(await ran(page, '.bl-editor')).toEqual([]);
    expect(await leftovers(page, '.bl-editor')).toEqual([]);
  });
});
