// Builds the canvas harness page and opens it in headless Chromium; shared by the benchmark and the profiler.
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { build } from 'vite';
import react from '@vitejs/plugin-react';
import { chromium, type Browser, type Page } from 'playwright-core';
import { serveDist } from '../../web/e2e/support/staticServer';

export interface HarnessBrowser {
  /** A fresh page showing the canvas alone, 1440 × 900. */
  newPage(): Promise<Page>;
  close(): Promise<void>;
}

export async function openHarness({ minify = true } = {}): Promise<HarnessBrowser> {
  const out = await mkdtemp(join(tmpdir(), 'vantrel-bench-canvas-'));
  process.env.NODE_ENV = 'production';
  await build({
    configFile: false,
    mode: 'production',
    logLevel: 'silent',
    plugins: [react()],
    build: {
      outDir: out,
      minify,
      lib: { entry: join(__dirname, 'harness.tsx'), formats: ['es'], fileName: () => 'harness.js', cssFileName: 'harness' },
      rollupOptions: { output: { chunkFileNames: '[name]-[hash].js' } },
    },
    define: { 'process.env.NODE_ENV': '"production"' },
  });
  await writeFile(
    join(out, 'index.html'),
    '<!doctype html><html><head><link rel="stylesheet" href="/harness.css"></head><body><div id="root"></div><script type="module" src="/harness.js"></script></body></html>',
  );
  const server = await serveDist(out);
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
