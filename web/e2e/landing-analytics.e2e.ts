import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import type { Page } from 'playwright-core';
import { launchChromium, type RunningBrowser } from './support/browser';
import { buildHarness } from './support/harnessBuild';
import { startSite, type RunningSite } from '../../stand-ins/site/server';

// The whole front end built with both analytics settings; the tag's host is answered by request routing.
const TAG_URL = 'https://tags.analytics.test/gtag/js';
const MEASUREMENT_ID = 'G-TEST1';

let chrome: RunningBrowser;
let withTag: RunningSite;
let plain: RunningSite;
let dir: string;

beforeAll(async () => {
  dir = await mkdtemp(join(tmpdir(), 'vantrel-analytics-'));
  await buildHarness(resolve(__dirname, '../src/main.tsx'), dir, {
    settings: { VITE_ANALYTICS_TAG_URL: TAG_URL, VITE_ANALYTICS_MEASUREMENT_ID: MEASUREMENT_ID },
  });
  withTag = await startSite({ root: dir });
  plain = await startSite();
  chrome = await launchChromium();
}, 180_000);
afterAll(async () => {
  await chrome?.close();
  await withTag?.close();
  await plain?.close();
  if (dir) await rm(dir, { recursive: true, force: true });
});

async function newPage(): Promise<{ page: Page; tagLoads: string[] }> {
  const page = await chrome.context.newPage();
  const tagLoads: string[] = [];
  await page.route(/^https:\/\/tags\.analytics\.test\//, (route) => {
    tagLoads.push(route.request().url());
    return route.fulfill({ status: 200, contentType: 'text/javascript', body: 'window.tagRan = (window.tagRan || 0) + 1;' });
  });
  await page.route(/^https?:\/\/(?!127\.0\.0\.1|tags\.analytics\.test)[^/]*\//, (route) => route.abort());
  return { page, tagLoads };
}

/** The data layer's entries as plain arrays, dates as "date". */
const layer = (page: Page) =>
  page.evaluate(() =>
    ((window as unknown as { dataLayer?: ArrayLike<unknown>[] }).dataLayer ?? []).map((entry) =>
      Array.from(entry).map((v) => (v instanceof Date ? 'date' : v)),
    ),
  );

describe('landing analytics', () => {
  test('two showings in one load: the tag once, two page views, one "landing_view"', async () => {
    const { page, tagLoads } = await newPage();
    await page.goto(withTag.url + '/');
    await page.locator('.landing').waitFor();
    await expect.poll(() => page.evaluate(() => (window as unknown as { tagRan?: number }).tagRan)).toBe(1);
    expect(tagLoads).toEqual([`${TAG_URL}?id=${MEASUREMENT_ID}`]);

    await page.locator('.ld-hero .ld-cta').click();
    await page.locator('.canvas').waitFor();
    await page.locator('.topbar .wm').click();
    await page.locator('.landing').waitFor();

    expect(await page.locator('script#ga-gtag').count()).toBe(1);
    expect(await page.locator('script#ga-gtag').evaluate((s) => (s as HTMLScriptElement).async)).toBe(true);
    expect(await layer(page)).toEqual([
      ['js', 'date'],
      ['config', MEASUREMENT_ID, { send_page_view: false }],
      ['event', 'page_view', { page_title: 'landing' }],
      ['event', 'page_view', { page_title: 'landing' }],
    ]);
    expect(tagLoads).toHaveLength(1);
    await expect.poll(() => withTag.tracked().filter((e) => (e as { name: string }).name === 'landing_view').length).toBe(1);
    await page.close();
  });

  test('a build without the settings inserts no tag and defines no tag function', async () => {
    const { page, tagLoads } = await newPage();
    await page.goto(plain.url + '/');
    await page.locator('.landing').waitFor();
    await expect.poll(() => plain.tracked().some((e) => (e as { name: string }).name === 'landing_view')).toBe(true);
    expect(await page.locator('script#ga-gtag').count()).toBe(0);
    expect(await page.evaluate(() => typeof (window as unknown as { gtag?: unknown }).gtag)).toBe('undefined');
    expect(tagLoads).toEqual([]);
    await page.close();
  });
});
