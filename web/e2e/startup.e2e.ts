import { afterAll, beforeAll, expect, test } from 'vitest';
import { launchChromium, type RunningBrowser } from './support/browser';
import { serveDist, type RunningServer } from './support/staticServer';

let server: RunningServer;
let chrome: RunningBrowser;

beforeAll(async () => {
  server = await serveDist();
  chrome = await launchChromium();
});
afterAll(async () => {
  await chrome?.close();
  await server?.close();
});

test('the built front end mounts on #root without script errors', async () => {
  const page = await chrome.context.newPage();
  const errors: string[] = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(server.url + '/');
  await page.waitForSelector('#root > *');
  expect(errors).toEqual([]);
  expect(await page.title()).toBe('vantrel');
});
