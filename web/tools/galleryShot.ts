// Screenshots the development icon gallery for review.
//
//   npx tsx web/tools/galleryShot.ts [output.png] [zoom]
//
// With a zoom other than 1 the picture is saved in numbered slices (output-1.png, ...).
//
// Starts the Vite dev server on a loopback port of its own, opens /gallery.html in headless
// Chromium once every pack has loaded, and saves a full-page picture.

import { createServer } from 'vite';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from '../e2e/support/browser';

const webRoot = join(dirname(fileURLToPath(import.meta.url)), '..');
const out = resolve(process.argv[2] ?? '/tmp/gallery.png');
const zoom = Number(process.argv[3] ?? '1');

const server = await createServer({ root: webRoot, configFile: join(webRoot, 'vite.config.ts'), server: { port: 0, strictPort: false, host: '127.0.0.1' }, logLevel: 'warn' });
await server.listen();
const address = server.httpServer?.address();
const port = typeof address === 'object' && address ? address.port : 0;
const browser = await launchChromium();
try {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1280, height: 900 });
  // A cold dev server may optimise its dependencies and reload the page once; try again then.
  for (let attempt = 1; ; attempt++) {
    try {
      await page.goto(`http://127.0.0.1:${port}/gallery.html`);
      await page.waitForFunction(() => document.querySelector('h1')?.textContent?.includes('166 icons'), null, {
        timeout: 30000,
      });
      break;
    } catch (err) {
      if (attempt === 3) throw err;
    }
  }
  await page.evaluate((z) => ((document.body.style as unknown as { zoom: string }).zoom = String(z)), zoom);
  if (zoom === 1) {
    await page.screenshot({ path: out, fullPage: true });
    console.log(`saved ${out}`);
  } else {
    // Zoomed pictures come in slices of one screen each, small enough to review one by one.
    const height = await page.evaluate(() => document.documentElement.scrollHeight);
    const width = page.viewportSize()?.width ?? 1280;
    for (let i = 0, y = 0; y < height; i++, y += 1000) {
      const slice = out.replace(/\.png$/, `-${i + 1}.png`);
      await page.screenshot({ path: slice, fullPage: true, clip: { x: 0, y, width, height: Math.min(1000, height - y) } });
      console.log(`saved ${slice}`);
    }
  }
} finally {
  await browser.close();
  await server.close();
}
