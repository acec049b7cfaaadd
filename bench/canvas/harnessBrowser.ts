// Builds a harness page and opens it in headless Chromium; shared by the canvas benchmark, the profiler and
// the mindmap benchmark.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium, type Browser, type Page } from 'playwright-core';
import { buildHarness } from '../../web/e2e/support/harnessBuild';
import { startSite } from '../../stand-ins/site/server';

export interface HarnessBrowser {
  /** A fresh page showing the harness alone, 1440 × 900. */
  newPage(): Promise<Page>;
  close(): Promise<void>;
}

export async function openHarness({ minify = true, entry = join(__dirname, 'harness.tsx') } = {}): Promise<HarnessBrowser> {
  const out = await mkdtemp(join(tmpdir(), 'vantrel-bench-canvas-'));
  await buildHarness(entry, out, { minify });
  const server = await startSite({ root: out });
  let browser: Browser;
  try {
    browser = await chromium.launch({
      executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
      headless: true,
      args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
    });
  } catch (e) {
    await server.close();
    await rm(out, { recursive: true, force: true });
    throw e;
  }
  return {
    async newPage() {
      const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
      await page.goto(server.url + '/');
      await page.waitForSelector('svg.canvas');
      return page;
    },
    async close() {
      await browser.close();
      await server.close();
      await rm(out, { recursive: true, force: true });
    },
  };
}

// Page side, kept as source text so the script runner's helpers never reach the page: the document
// installed, then the time to the second frame after it, by which it has been drawn.
const LOAD = `async (doc) => {
  const frame = () => new Promise((ok) => requestAnimationFrame(ok));
  const t0 = performance.now();
  window.bench.load(doc);
  await frame();
  await frame();
  return performance.now() - t0;
}`;

/** Opens the document in the harness page; answers the ms to its first render. */
export async function loadDiagram(page: Page, doc: unknown): Promise<number> {
  return (await page.evaluate(`(${LOAD})(${JSON.stringify(doc)})`)) as number;
}
