import type { BrowserContext, Page } from 'playwright-core';
import type { EditorSite, RunningSite, SitesSuite } from './site';

/** A fresh site of the suite, with the browser's cookie jar emptied: nobody is signed in. */
export async function freshSite(suite: SitesSuite, options: Parameters<SitesSuite['site']>[0] = {}): Promise<EditorSite> {
  const s = await suite.site(options);
  await suite.chrome.context.clearCookies();
  return s;
}

/**
 * Serves the stand-in under a public host name through the browser's request routing, so that a page can
 * run on the product site's own host; nothing leaves loopback. Requests to the hosted editor are answered
 * with a marker page and recorded.
 */
export async function serveAsHost(page: Page, site: RunningSite, host: string): Promise<{ editorVisits: string[] }> {
  const editorVisits: string[] = [];
  await page.route(/^https?:\/\/editor\.vantrel\.app\//, (route) => {
    editorVisits.push(route.request().url());
    return route.fulfill({ status: 200, contentType: 'text/html', body: '<title>hosted editor</title>' });
  });
  await page.route(new RegExp(`^https?://${host.replace(/\./g, '\\.')}/`), async (route) => {
    const url = new URL(route.request().url());
    const response = await route.fetch({ url: site.url + url.pathname + url.search });
    return route.fulfill({ response });
  });
  return { editorVisits };
}

/** Signs up `email` in the context's cookie jar; the site's administrators come from its options. */
export async function signUp(context: BrowserContext, site: RunningSite, email: string): Promise<void> {
  const res = await context.request.post(site.url + '/api/auth/signup', { data: { email, password: 'long enough' } });
  if (!res.ok()) throw new Error(`sign-up of ${email}: ${res.status()}`);
}

/** Signs up a user without touching the browser's session; answers that user's cookie. */
export async function signUpElsewhere(site: RunningSite, email: string, name?: string): Promise<string> {
  const res = await fetch(site.url + '/api/auth/signup', {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ email, password: 'long enough', ...(name ? { name } : {}) }),
  });
  if (!res.ok) throw new Error(`sign-up of ${email}: ${res.status}`);
  return (res.headers.get('set-cookie') ?? '').split(';')[0];
}

/** Stores a document in a user's cloud library, as their browser's sync would. */
export async function putCloudDoc(site: RunningSite, cookie: string, doc: { id: string }): Promise<void> {
  const res = await fetch(`${site.url}/api/docs/${encodeURIComponent(doc.id)}`, {
    method: 'PUT',
    headers: { 'content-type': 'application/json', cookie },
    body: JSON.stringify({ doc }),
  });
  if (!res.ok) throw new Error(`cloud store of ${doc.id}: ${res.status}`);
}

/** The admin console of a signed-in administrator, reached as a user would: home page, then "📊 Admin". */
export async function openAdmin(page: Page, site: RunningSite): Promise<void> {
  await page.goto(site.url + '/');
  await page.locator('.home').waitFor();
  await page.getByRole('button', { name: '📊 Admin' }).click();
  await page.locator('.admin').waitFor();
}

export const tab = (page: Page, name: string) => page.locator('.ad-tabs').getByRole('button', { name, exact: true });
