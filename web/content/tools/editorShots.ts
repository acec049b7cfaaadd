// Opens templates in the built editor (web/dist) and saves one screenshot per template and theme.
//
//   npx tsx web/content/tools/editorShots.ts /tmp/shots slug [slug ...]
import { mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { preview } from 'vite';
import { launchChromium } from '../../e2e/support/browser';

const webRoot = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

const [outArg, ...slugs] = process.argv.slice(2);
const out = resolve(outArg ?? '/tmp/shots');
mkdirSync(out, { recursive: true });
const vite = await preview({ root: webRoot, configFile: false, preview: { port: 0, host: '127.0.0.1' }, logLevel: 'warn' });
const server = { url: vite.resolvedUrls?.local[0]?.replace(/\/$/, '') ?? '' };
const browser = await launchChromium();
try {
  for (const theme of ['light', 'dark']) {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 1600, height: 900 });
    await page.goto(server.url + '/');
    await page.evaluate((t) => localStorage.setItem('pellorn-theme', t), theme);
    for (const slug of slugs) {
      await page.goto(`${server.url}/?template=${slug}`);
      await page.waitForSelector('.node-label');
      await page.waitForTimeout(400);
      await page.screenshot({ path: join(out, `${slug}-${theme}.png`) });
    }
    await page.close();
  }
  console.log(`saved ${slugs.length * 2} screenshots in ${out}`);
} finally {
  await browser.close();
  await vite.close();
}
