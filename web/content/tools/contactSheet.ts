// Renders previews side by side in headless Chromium for review.
//
//   npx tsx web/content/tools/contactSheet.ts output.png [folder] [columns]
//
// The folder (default templates/assets) is below web/public; every .svg in it is shown with its name.
import { readFileSync, readdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from '../../e2e/support/browser';

const publicDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'public');
const out = resolve(process.argv[2] ?? '/tmp/previews.png');
const folder = join(publicDir, process.argv[3] ?? 'templates/assets');
const columns = Number(process.argv[4] ?? '5');
const cells = readdirSync(folder)
  .filter((f) => f.endsWith('.svg'))
  .sort()
  .map((f) => {
    const src = `data:image/svg+xml;base64,${readFileSync(join(folder, f)).toString('base64')}`;
    return `<figure><img src="${src}"><figcaption>${f}</figcaption></figure>`;
  });
const html = `<!doctype html><style>
body{margin:8px;font:11px sans-serif;display:grid;grid-template-columns:repeat(${columns},1fr);gap:8px;background:#ddd}
figure{margin:0;background:#fff;padding:4px}img{width:100%;height:auto;display:block}</style>${cells.join('')}`;
const browser = await launchChromium();
try {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 300 * columns, height: 800 });
  await page.setContent(html);
  await page.waitForFunction(() => [...document.images].every((i) => i.complete));
  await page.screenshot({ path: out, fullPage: true });
  console.log(`saved ${out} (${cells.length} previews)`);
} finally {
  await browser.close();
}
