import { describe, expect, test } from 'vitest';
import type { Page, Route } from 'playwright-core';
import { sampleCheckout } from '@vantrel/document';
import { readLibrary, useSitesSuite, type EditorSite } from './support/site';
import { freshSite, openAdmin, putCloudDoc, signUp, signUpElsewhere, tab } from './support/sitePages';
import type { SiteOptions } from '../../stand-ins/site/server';

const BOSS = 'boss@example.com';
const suite = useSitesSuite();

/** A fresh site with a signed-in administrator on the admin console. */
async function adminConsole(options: SiteOptions = {}, before?: (s: EditorSite) => Promise<void>) {
  const s = await freshSite(suite, { admins: [BOSS], ...options });
  if (before) await before(s);
  await signUp(suite.chrome.context, s, BOSS);
  const page = await suite.chrome.context.newPage();
  const errors: string[] = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await openAdmin(page, s);
  return { s, page, errors };
}

const dialog = (page: Page, name: string) => page.getByRole('dialog', { name });
async function answer(page: Page, title: string, button: 'Delete' | 'cancel' | 'OK') {
  await dialog(page, title).getByRole('button', { name: button, exact: true }).click();
  await dialog(page, title).waitFor({ state: 'detached' });
}

const stats = (counts: Record<string, number>, window: number, extra: object = {}) => ({
  totals: { users: 12, verified: 9, active7: 4, docs: 30, shares: 2 },
  window,
  eventTotals: Object.entries(counts).map(([name, count]) => ({ name, count })),
  report: [],
  aiByProvider: [],
  exportsByFormat: [],
  packsByVendor: [],
  countries: [],
  ...extra,
});

const funnel = (page: Page) =>
  page.locator('.ad-step').evaluateAll((steps) =>
    steps.map((s) => [s.querySelector('.ad-step-count')?.textContent, s.querySelector('.ad-step-label')?.textContent, s.querySelector('.ad-step-pct')?.textContent ?? null]),
  );

describe('admin console', () => {
  test('overview: tiles, funnel, report and bars; another window is asked for while the old figures stay', async () => {
    const { page, errors } = await adminConsole();
    const asked: string[] = [];
    let release: ((r: Route) => Promise<void>) | null = null;
    let held: Route | null = null;
    await page.route(/\/api\/admin\/stats\?days=\d+$/, async (route) => {
      const days = new URL(route.request().url()).searchParams.get('days')!;
      asked.push(days);
      if (days === '7') {
        held = route;
        return;
      }
      const body = stats({ landing_view: 10, signup: 3 }, 30, {
        report: [{ day: '2026-12-15', landing_view: 4, accounts: 1 }],
        exportsByFormat: [{ k: 'png', count: 4 }, { k: 'svg', count: 1 }],
      });
      return route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(body) });
    });
    await tab(page, 'Users').click();
    await tab(page, 'Overview').click();
    await page.locator('.ad-funnel').waitFor();
    expect(await page.locator('.ad-card h3').first().innerText()).toBe('Funnel — last 30 days');
    expect(await funnel(page)).toEqual([
      ['10', 'Landing visits', null],
      ['0', 'Opened editor', '0%'],
      ['0', 'Started a diagram (3+ components)', '—'],
      ['0', 'Aha — ran Verify / AI review', '—'],
      ['3', 'Created account', '—'],
    ]);
    expect(await page.locator('.ad-tile').allInnerTexts()).toEqual(['12\naccounts\n9 verified', '4\nactive users (7d)\nedited a diagram', '30\ndiagrams (cloud)', '2\nshare links']);
    expect(await page.locator('.ad-table tbody tr').first().locator('td').allInnerTexts()).toEqual(['2026-12-15', '4', '', '', '', '', '', '1']);
    const exports = page.locator('.ad-card', { hasText: 'Exports by format' });
    expect(await exports.locator('.ad-bar').evaluateAll((bars) => bars.map((b) => (b as HTMLElement).style.width))).toEqual(['100%', '25%']);
    expect(await page.locator('.ad-card', { hasText: 'Countries (visits)' }).innerText()).toContain('no data yet');

    await page.getByRole('combobox', { name: 'time window' }).selectOption('7');
    await expect.poll(() => held !== null).toBe(true);
    // The old window's figures stay on screen until the new ones arrive.
    expect(await page.locator('.ad-card h3').first().innerText()).toBe('Funnel — last 30 days');
    release = (r) => r.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(stats({ landing_view: 4, editor_opened: 2, signup: 3 }, 7)) });
    await release(held!);
    await expect.poll(() => page.locator('.ad-card h3').first().innerText()).toBe('Funnel — last 7 days');
    expect((await funnel(page))[4]).toEqual(['3', 'Created account', '150%']);
    expect(await page.locator('.ad-empty').innerText()).toBe('no activity in this window yet');

    // The window survives a tab switch; a failed request replaces the content with its error.
    await tab(page, 'Audit trail').click();
    await tab(page, 'Overview').click();
    expect(await page.getByRole('combobox', { name: 'time window' }).inputValue()).toBe('7');
    await page.unroute(/\/api\/admin\/stats/);
    await page.route(/\/api\/admin\/stats/, (r) => r.fulfill({ status: 500, contentType: 'application/json', body: '{"error":"stats are down"}' }));
    await page.getByRole('button', { name: '↻ refresh' }).click();
    await page.getByText('✗ stats are down').waitFor();
    expect(asked.slice(0, 3)).toEqual(['30', '7', '7']);
    await page.getByRole('button', { name: '← back' }).click();
    await page.locator('.home').waitFor();
    expect(errors).toEqual([]);
  });

  test('users: newest first, header sorts, search, per-row actions, and a delete that needs two confirmations', async () => {
    const { s, page, errors } = await adminConsole({}, async (site) => {
      await signUpElsewhere(site, 'ann@example.com', 'Ann Zed');
      await signUpElsewhere(site, 'cy@example.com');
      await signUpElsewhere(site, 'bob@example.com');
      await site.verifyEmail('cy@example.com');
    });
    await tab(page, 'Users').click();
    const emails = () => page.locator('.ad-table tbody tr:not(.ad-drawer) td:first-child').evaluateAll((tds) => tds.map((td) => td.firstChild?.textContent));
    const header = (name: string) => page.locator('.ad-table th', { hasText: name });
    await expect.poll(emails).toEqual([BOSS, 'bob@example.com', 'cy@example.com', 'ann@example.com']);
    expect(await page.locator('.ad-card h3').innerText()).toBe('Users (4)');
    expect(await header('Signed up').innerText()).toBe('Signed up ↓');
    await header('Signed up').click();
    expect(await emails()).toEqual(['ann@example.com', 'cy@example.com', 'bob@example.com', BOSS]);
    await header('Email').click();
    expect(await emails()).toEqual(['cy@example.com', BOSS, 'bob@example.com', 'ann@example.com']);
    expect(await header('Email').innerText()).toBe('Email ↓');
    await header('Email').click();
    expect(await emails()).toEqual(['ann@example.com', 'bob@example.com', BOSS, 'cy@example.com']);
    await page.getByPlaceholder('search email or name…').fill('  ZED ');
    expect(await emails()).toEqual(['ann@example.com']);
    await page.getByPlaceholder('search email or name…').fill('');

    const row = (email: string) => page.locator('.ad-table tbody tr', { has: page.locator('td:first-child', { hasText: email }) });
    expect(await row(BOSS).getByRole('button').allInnerTexts()).toEqual(['resend verify']);
    expect(await row(BOSS).locator('.ad-badge').innerText()).toBe('admin');
    expect(await row('cy@example.com').getByRole('button').allInnerTexts()).toEqual(['delete']);
    expect(await row('ann@example.com').innerText()).toContain('· Ann Zed');

    await row('bob@example.com').getByRole('button', { name: 'resend verify' }).click();
    expect(await dialog(page, 'Sent').innerText()).toContain('verification email resent to bob@example.com');
    await answer(page, 'Sent', 'OK');

    const deletes = () => s.received.filter((r) => r.method === 'DELETE').length;
    await row('bob@example.com').getByRole('button', { name: 'delete' }).click();
    expect(await dialog(page, 'Delete bob@example.com?').innerText()).toContain('Their account, 0 cloud diagram(s), folders and history are permanently removed. This cannot be undone.');
    await answer(page, 'Delete bob@example.com?', 'cancel');
    await row('bob@example.com').getByRole('button', { name: 'delete' }).click();
    await answer(page, 'Delete bob@example.com?', 'Delete');
    expect(await dialog(page, 'Absolutely sure?').innerText()).toContain('Last chance — permanent.');
    await answer(page, 'Absolutely sure?', 'cancel');
    expect(deletes()).toBe(0);
    await row('bob@example.com').getByRole('button', { name: 'delete' }).click();
    await answer(page, 'Delete bob@example.com?', 'Delete');
    await answer(page, 'Absolutely sure?', 'Delete');
    await expect.poll(() => page.locator('.ad-card h3').innerText()).toBe('Users (3)');
    expect(deletes()).toBe(1);
    expect(await row('bob@example.com').count()).toBe(0);

    // A delete the server refuses reports its reason.
    s.setAnswer(`DELETE /api/admin/users/${(await (await page.request.get(s.url + '/api/admin/users')).json()).users.find((u: { email: string }) => u.email === 'cy@example.com').id}`, { status: 403, body: { error: 'not today' } });
    await row('cy@example.com').getByRole('button', { name: 'delete' }).click();
    await answer(page, 'Delete cy@example.com?', 'Delete');
    await answer(page, 'Absolutely sure?', 'Delete');
    expect(await dialog(page, 'Delete failed').innerText()).toContain('not today');
    await answer(page, 'Delete failed', 'OK');

    s.setAnswer('GET /api/admin/users', { status: 500, body: { error: 'users are down' } });
    await page.getByRole('button', { name: '↻ refresh' }).click();
    await page.getByText('✗ users are down').waitFor();
    expect(errors).toEqual([]);
  });

  test('a cloud diagram opens read-only by owner and id, is never stored, autosave resumes for own documents, and the view is audited', async () => {
    let annCookie = '';
    const theirs = { ...sampleCheckout(), name: 'Ann’s checkout', purpose: 'take payments' };
    const { s, page, errors } = await adminConsole({}, async (site) => {
      annCookie = await signUpElsewhere(site, 'ann@example.com');
      await putCloudDoc(site, annCookie, theirs);
      await signUpElsewhere(site, 'cy@example.com');
    });
    // The first start stored the sample as the administrator's own "sample-checkout".
    await expect.poll(() => readLibrary(page, 'docs', 'sample-checkout')).toBeTruthy();
    const stored = async () => ((await readLibrary(page, 'docs', 'sample-checkout')) as { doc: { name: string; nodes: object } }).doc;
    expect((await stored()).name).toBe('checkout-platform');
    const ownNodes = Object.keys((await stored()).nodes).length;

    await tab(page, 'Diagrams').click();
    const pill = page.locator('.ad-table tbody tr', { hasText: 'Ann’s checkout' }).locator('.ad-pill');
    await pill.waitFor();
    expect(await pill.innerText()).toMatch(/^[0-5]\/5$/);
    expect((await pill.getAttribute('title'))!.split('\n')).toEqual([
      expect.stringMatching(/^[✓·] more than 5 components$/),
      '✓ purposes written',
      expect.stringMatching(/^[✓·] contracts tuned$/),
      expect.stringMatching(/^[✓·] flows declared$/),
      '· edited across days',
    ]);

    await tab(page, 'Users').click();
    await page.locator('.ad-table tbody tr', { hasText: 'ann@example.com' }).click();
    const open = page.locator('.ad-drawer').getByRole('button', { name: /^Ann’s checkout \(\d+\)$/ });
    expect(await open.getAttribute('title')).toMatch(/^\d+ components · \d+ connections · view is audited$/);
    await page.locator('.ad-table tbody tr', { hasText: 'cy@example.com' }).click();
    expect(await page.locator('.ad-drawer').innerText()).toBe('no cloud diagrams');
    // The administrator's own synchronised sample shares the id, and stays in their own row.
    await page.locator('.ad-table tbody tr', { hasText: BOSS }).click();
    expect(await page.locator('.ad-drawer').getByRole('button').allInnerTexts()).toEqual([`checkout-platform (${ownNodes})`]);
    await page.locator('.ad-table tbody tr', { hasText: 'ann@example.com' }).click();
    await open.click();

    await page.getByText("read-only shared view — changes won't be saved.").waitFor();
    expect(await page.getByRole('textbox', { name: 'document name' }).inputValue()).toBe('Ann’s checkout');
    // An edit in the view: it must reach neither the library nor the cloud.
    await page.locator('.node-rect').first().click();
    await page.keyboard.press('Delete');
    await page.keyboard.press('Control+o');
    await page.locator('.home').waitFor();
    await page.locator('.home-row', { hasText: 'checkout-platform' }).click();
    await page.locator('.canvas').waitFor();
    await expect.poll(() => page.locator('.node-rect').count()).toBe(ownNodes);
    expect(await page.getByText("read-only shared view — changes won't be saved.").count()).toBe(0);
    expect((await stored()).name).toBe('checkout-platform');
    expect(Object.keys((await stored()).nodes)).toHaveLength(ownNodes);
    const annCloud = await (await fetch(`${s.url}/api/docs/sample-checkout`, { headers: { cookie: annCookie } })).json();
    expect(annCloud.doc).toEqual(theirs);

    // Autosave stores the administrator's own document again.
    await page.locator('.node-rect').first().click();
    await page.keyboard.press('Delete');
    await expect.poll(async () => Object.keys((await stored()).nodes).length).toBe(ownNodes - 1);

    await openAdmin(page, s);
    await tab(page, 'Audit trail').click();
    await page.locator('.ad-table tbody tr', { hasText: 'doc.view' }).waitFor();
    expect(await page.locator('.ad-table tbody tr', { hasText: 'doc.view' }).locator('td').allInnerTexts()).toEqual([
      expect.stringMatching(/^\d{4}-\d\d-\d\d \d\d:\d\d$/),
      BOSS,
      'doc.view',
      'ann@example.com/sample-checkout',
      'Ann’s checkout',
    ]);
    expect(errors).toEqual([]);
  });

  test('a diagram that cannot be opened reports so and leaves the console', async () => {
    const { s, page } = await adminConsole({}, async (site) => {
      await putCloudDoc(site, await signUpElsewhere(site, 'ann@example.com'), { ...sampleCheckout(), id: 'gone' });
    });
    await tab(page, 'Diagrams').click();
    const docs = (await (await page.request.get(s.url + '/api/admin/docs')).json()).docs as { ownerId: string }[];
    s.setAnswer(`GET /api/admin/docs/${encodeURIComponent(docs[0].ownerId)}/gone`, { status: 404, body: { error: 'no such diagram' } });
    await page.locator('.ad-table tbody tr', { hasText: 'ann@example.com' }).getByRole('button', { name: 'open', exact: true }).click();
    expect(await dialog(page, 'Could not open').innerText()).toContain('no such diagram');
    await answer(page, 'Could not open', 'OK');
    expect(await page.locator('.admin').count()).toBe(1);
  });

  test('newsletter: subscriber counts, the send button and the status texts of each reply', async () => {
    const { s, page, errors } = await adminConsole({}, async (site) => {
      await site.addSubscriber('a@example.com', 'blog');
      await site.addSubscriber('b@example.com');
      await site.addSubscriber('c@example.com', 'footer', true);
    });
    await tab(page, 'Newsletter').click();
    await page.getByText('Subscribers (2 active · 1 unsubscribed)').waitFor();
    expect(await page.locator('.ad-table tbody tr').nth(1).locator('td').allInnerTexts()).toEqual(['b@example.com', '—', expect.stringMatching(/^\d{4}-\d\d-\d\d$/), 'active']);
    const send = page.getByRole('button', { name: 'Send to 2' });
    expect(await send.isDisabled()).toBe(true);
    await page.getByPlaceholder(/^subject/).fill('New post: retries');
    expect(await send.isDisabled()).toBe(true);
    await page.getByPlaceholder('one-line intro shown above the button').fill('Why budgets beat backoff');
    await page.locator('.ad-send-row input').nth(2).fill('https://vantrel.app/blog/retries/');
    await send.click();
    await page.getByText('sent to 2 subscribers').waitFor();
    expect(s.received.find((r) => r.path === '/api/admin/newsletter/send')!.body).toEqual({
      subject: 'New post: retries', heading: 'New post: retries', intro: 'Why budgets beat backoff', url: 'https://vantrel.app/blog/retries/',
    });

    const replies: [Parameters<typeof s.setAnswer>[1], string][] = [
      [{ status: 200, body: { sent: 1 } }, 'sent to 1 subscriber'],
      [{ status: 200, body: { sent: 3, skipped: 2 } }, 'sent to 3 subscribers · 2 failed'],
      [{ status: 502, body: { error: 'the mail service refused' } }, 'the mail service refused'],
      [{ status: 200, raw: 'not json' }, 'send failed'],
    ];
    for (const [reply, text] of replies) {
      s.setAnswer('POST /api/admin/newsletter/send', reply);
      await send.click();
      await expect.poll(() => page.locator('.ad-status').innerText()).toBe(text);
      expect(await page.getByPlaceholder(/^subject/).inputValue()).toBe('New post: retries');
    }
    expect(errors).toEqual([]);
  });
});
