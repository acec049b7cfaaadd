import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll } from 'vitest';
import { startSite, type RunningSite } from '../../../stand-ins/site/server';
import { launchChromium, type RunningBrowser } from './browser';
import { buildHarness } from './harnessBuild';

/**
 * Builds a canvas harness page, serves it on loopback and opens it in Chromium before the file's tests;
 * closes all of it after them. `page` is set once the harness's canvas shows.
 */
export function useHarnessPage(entry: string, prefix: string): { page: Page } {
  const opened = {} as { page: Page };
  let out: string | undefined;
  let server: RunningSite | undefined;
  let chrome: RunningBrowser | undefined;
  beforeAll(async () => {
    out = await mkdtemp(join(tmpdir(), prefix));
    await buildHarness(entry, out);
    server = await startSite({ root: out });
    chrome = await launchChromium();
    opened.page = await chrome.context.newPage();
    opened.page.on('pageerror', (e) => console.error('harness page error:', e.message));
    await opened.page.goto(server.url + '/');
    await opened.page.waitForSelector('svg.canvas');
  }, 120_000);
  afterAll(async () => {
    await chrome?.close();
    await server?.close();
    if (out) await rm(out, { recursive: true, force: true });
  });
  return opened;
}
