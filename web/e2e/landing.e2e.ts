import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { useSitesSuite } from './support/site';
import { freshSite, serveAsHost, signUp } from './support/sitePages';
import type { SiteOptions } from '../../stand-ins/site/server';

const suite = useSitesSuite();

const site = (options: SiteOptions = {}) => freshSite(suite, options);

async function newPage(): Promise<{ page: Page; errors: string[] }> {
  const page = await suite.chrome.context.newPage();
  const errors: string[] = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  // Nothing but loopback and the routed host names: any other request is cut off.
  await page.route(/^https?:\/\/(?!127\.0\.0\.1|editor\.localhost|localhost)[^/]*\//, (route) => route.abort());
  return { page, errors };
}

async function closeSignIn(page: Page) {
  await page.getByRole('dialog', { name: 'Sign in' }).getByRole('button', { name: 'close' }).click();
  await page.getByRole('dialog').waitFor({ state: 'detached' });
}

/** Every element that calls the call to action: three primary buttons and the footer's "Editor". */
const CTAS: [string, (p: Page) => ReturnType<Page['locator']>][] = [
  ['the navigation button', (p) => p.locator('.ld-nav .ld-cta')],
  ['the hero button', (p) => p.locator('.ld-hero .ld-cta')],
  ['the closing button', (p) => p.locator('.ld-final .ld-cta')],
  ['the footer link', (p) => p.locator('.ld-footer').getByRole('button', { name: 'Editor' })],
];

describe('landing page', () => {
  test.each(['vantrel.app', 'www.vantrel.app'])('on %s every primary button leaves for the hosted editor, signed in or not', async (host) => {
    const s = await site();
    const { page, errors } = await newPage();
    const { editorVisits } = await serveAsHost(page, s, host);
    for (const signedIn of [false, true]) {
      for (const [what, cta] of CTAS) {
        await page.goto(`https://${host}/`);
        if (signedIn) {
          // A returning user lands on the home page first; its wordmark leads back to the landing page.
          await page.locator('.home').waitFor();
          await page.locator('.home .wm').click();
        }
        await page.locator('.landing').waitFor();
        const before = editorVisits.length;
        await cta(page).click();
        await expect.poll(() => [what, signedIn, editorVisits.length]).toEqual([what, signedIn, before + 1]);
        expect(editorVisits.at(-1)).toBe('https://editor.vantrel.app/');
      }
      if (!signedIn) {
        await page.goto(`https://${host}/`);
        const up = await page.evaluate(() =>
          fetch('/api/auth/signup', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ email: 'ann@example.com', password: 'long enough' }) }).then((r) => r.status),
        );
        expect(up).toBe(201);
      }
    }
    expect(errors).toEqual([]);
  });

  test('elsewhere a visitor goes into the editor, a signed-in one home; the footer "Sign in" opens the dialog for both', async () => {
    const s = await site();
    const { page, errors } = await newPage();
    await page.goto(s.url + '/');
    expect(await page.locator('.ld-nav .ld-cta').innerText()).not.toBe('My diagrams');
    await page.locator('.ld-footer').getByRole('button', { name: 'Sign in' }).click();
    await closeSignIn(page);
    await page.locator('.ld-hero .ld-cta').click();
    await page.locator('.canvas').waitFor();

    await signUp(suite.chrome.context, s, 'ann@example.com');
    await page.goto(s.url + '/');
    await page.locator('.home .wm').click();
    await page.locator('.landing').waitFor();
    expect(await page.locator('.ld-nav .ld-cta').innerText()).toBe('My diagrams');
    expect(await page.locator('.ld-chip').getAttribute('title')).toBe('ann@example.com');
    await page.locator('.ld-footer').getByRole('button', { name: 'Sign in' }).click();
    await closeSignIn(page);
    for (const [, cta] of CTAS.slice(0, 3)) {
      await cta(page).click();
      await page.locator('.home').waitFor();
      await page.locator('.home .wm').click();
      await page.locator('.landing').waitFor();
    }
    expect(errors).toEqual([]);
  });

  test.each<[string, { status?: number; body: string }]>([
    ['an empty list', { body: '{"templates":[],"posts":[]}' }],
    ['no list key', { body: '{}' }],
    ['no file', { status: 404, body: '{"error":"not found"}' }],
    ['a reply that is not JSON', { body: '<html>oops</html>' }],
  ])('with %s the featured and blog sections leave no trace', async (_, reply) => {
    const s = await site();
    const { page, errors } = await newPage();
    const asked: string[] = [];
    await page.route(/\/(templates\/featured|blog\/latest)\.json$/, (route) => {
      asked.push(new URL(route.request().url()).pathname);
      return route.fulfill({ status: reply.status ?? 200, contentType: 'application/json', body: reply.body });
    });
    await page.goto(s.url + '/');
    await expect.poll(() => asked.sort()).toEqual(['/blog/latest.json', '/templates/featured.json']);
    await page.locator('#faq').waitFor();
    expect(await page.locator('#templates, #blog, .ld-card').count()).toBe(0);
    expect(await page.locator('.ld-nav a', { hasText: 'Templates' }).getAttribute('href')).toBe('/templates/');
    expect(errors).toEqual([]);
  });

  test('featured templates and the latest posts come from the site files, each card linking to its page', async () => {
    const s = await site({ admins: ['boss@example.com'] });
    const { page } = await newPage();
    await signUp(suite.chrome.context, s, 'boss@example.com');
    const call = (method: string, path: string, data?: unknown) => page.request.fetch(s.url + path, { method, data });
    const { id } = await (await call('POST', '/api/admin/blog/posts', { title: 'Retries, budgeted' })).json();
    await call('POST', `/api/admin/blog/posts/${id}/publish`, { publish: true });
    await suite.chrome.context.clearCookies();

    await page.goto(s.url + '/');
    await page.locator('#templates .ld-card').first().waitFor();
    const featured = (await (await page.request.get(s.url + '/templates/featured.json')).json()).templates as { slug: string }[];
    expect(await page.locator('#templates .ld-card').evaluateAll((as) => as.map((a) => a.getAttribute('href')))).toEqual(featured.map((t) => `/templates/${t.slug}/`));
    expect(await page.locator('#templates .ld-tplcover svg').count()).toBe(featured.length);
    expect(await page.locator('#templates .ld-all').innerText()).toBe('All 50 templates →');
    await page.locator('#blog .ld-card').waitFor();
    expect(await page.locator('#blog .ld-card').getAttribute('href')).toBe('/blog/retries-budgeted/');
    expect(await page.locator('#blog .ld-card').innerText()).toContain('Retries, budgeted');
    expect(await page.locator('#blog .ld-blogcover svg').count()).toBe(1);
  });
});
