import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { useSitesSuite, type RunningSite } from './support/site';

const suite = useSitesSuite();

async function open(url: string): Promise<Page> {
  // Cookies ignore ports: each test starts from no session at all.
  await suite.chrome.context.clearCookies();
  const page = await suite.chrome.context.newPage();
  await page.goto(url);
  return page;
}

const dialog = (page: Page) => page.getByRole('dialog');
const field = (page: Page, label: string) => dialog(page).getByLabel(label, { exact: true });

const accountRequests = (s: RunningSite) =>
  s.received.filter((r) => r.path.startsWith('/api/me') || r.path.startsWith('/api/auth') || r.path.startsWith('/api/docs'));

describe('the sign-in dialog', () => {
  test('sign-up, sign-out and sign-in against the site, with its error texts', async () => {
    const s = await suite.site({ providers: { github: true } });
    const page = await open(s.url + '/');
    await page.getByRole('navigation').getByRole('button', { name: 'Sign in' }).click();
    await expect.poll(() => dialog(page).getByRole('link').allTextContents()).toEqual([' Continue with GitHub']);
    await expect.poll(() => dialog(page).getByText('or with email').count()).toBe(1);

    await dialog(page).getByRole('button', { name: /New here\?/ }).click();
    await field(page, 'Name').fill('Ann');
    await field(page, 'Email').fill('ann@example.com');
    await field(page, 'Password').fill('short');
    await field(page, 'Password').press('Enter');
    await dialog(page).getByText('the password needs at least 8 characters').waitFor();
    await field(page, 'Password').fill('long enough');
    await dialog(page).getByRole('button', { name: 'Create my account' }).click();

    await page.locator('.home-chip', { hasText: 'Ann' }).waitFor();
    expect(await dialog(page).count()).toBe(0);
    await page.getByRole('button', { name: 'verify email' }).click();
    await expect.poll(() => s.received.some((r) => r.path === '/api/auth/resend')).toBe(true);
    expect(JSON.stringify(s.received)).not.toContain('long enough');

    await page.getByRole('button', { name: 'Sign out' }).click();
    await page.getByRole('button', { name: 'Open the editor' }).waitFor();
    expect((await page.request.get(s.url + '/api/me')).ok()).toBe(true);
    expect((await (await page.request.get(s.url + '/api/me')).json()).user).toBeNull();

    await page.getByRole('navigation').getByRole('button', { name: 'Sign in' }).click();
    await field(page, 'Email').fill('ann@example.com');
    await field(page, 'Password').fill('wrong password');
    await field(page, 'Password').press('Enter');
    await dialog(page).getByText('wrong email or password').waitFor();
    s.setAnswer('POST /api/auth/login', { status: 500, body: {} });
    await field(page, 'Password').press('Enter');
    await dialog(page).getByText('HTTP 500', { exact: true }).waitFor();
    s.setAnswer('POST /api/auth/login', null);
    await field(page, 'Password').fill('long enough');
    await dialog(page).getByRole('button', { name: 'Sign in', exact: true }).click();
    await page.locator('.home-chip', { hasText: 'Ann' }).waitFor();
    await page.close();
  });

  test('with the server down it shows the offline notice, and "try again" brings the form back', async () => {
    const s = await suite.site();
    const page = await open(s.url + '/');
    s.setApiDown(true);
    await page.getByRole('navigation').getByRole('button', { name: 'Sign in' }).click();
    await dialog(page).getByRole('button', { name: 'try again' }).waitFor();
    expect(await field(page, 'Email').count()).toBe(0);
    expect(await dialog(page).locator('.auth-small').count()).toBe(0);
    s.setApiDown(false);
    await dialog(page).getByRole('button', { name: 'try again' }).click();
    await field(page, 'Email').waitFor();
    expect(await dialog(page).locator('.auth-small li').count()).toBe(2);
    await page.mouse.click(5, 5);
    expect(await dialog(page).count()).toBe(0);
    expect(s.received.some((r) => r.path.startsWith('/api/docs'))).toBe(false);
    await page.close();
  });

  test('inside the desktop shell the dialog never opens and only the silent refresh is sent', async () => {
    const s = await suite.site();
    await suite.chrome.context.clearCookies();
    const page = await suite.chrome.context.newPage();
    await page.addInitScript(() => {
      (window as unknown as Record<string, unknown>).__VANTREL_INTERNALS__ = {};
    });
    await page.goto(s.editorUrl + '/');
    await page.locator('.canvas').waitFor();
    await page.keyboard.press('Control+o');
    await page.waitForTimeout(300);
    expect(await dialog(page).count()).toBe(0);
    expect(accountRequests(s).map((r) => `${r.method} ${r.path}`)).toEqual(['GET /api/me', 'GET /api/auth/providers']);
    await page.close();
  });
});
