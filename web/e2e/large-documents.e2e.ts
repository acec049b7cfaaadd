import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { stringifyDocument } from '@vantrel/document';
import { generateDocument } from '../../bench/document/generateDocument';
import { editorUrl } from './support/canvasPage';
import { pixelSpread } from './support/pixelSpread';
import { useDistSuite } from './support/suite';

// Large designs (generated as the document benchmark does: nodes on a grid, random edges, a row of
// boxes reaching far past the nodes) imported with File ▸ Open .vantrel… are drawn where the view is
// fitted, and again when the library reopens them after a reload.
const suite = useDistSuite();
let dir: string;
let page: Page;

beforeAll(async () => {
  dir = await mkdtemp(join(tmpdir(), 'vantrel-large-'));
  for (const n of [7000, 10000]) await writeFile(join(dir, `design-${n}.vantrel`), stringifyDocument(generateDocument(n)));
  page = await suite.chrome.context.newPage();
  await page.goto(editorUrl(suite.server.url) + '/');
  await page.waitForSelector('svg.canvas');
});

afterAll(() => rm(dir, { recursive: true, force: true }));

/**
 * Waits for the document of `n` nodes with node elements, or the far view's picture, in sight, and
 * checks the canvas shows them.
 */
async function expectDrawn(n: number) {
  await page.waitForFunction(
    (n) => {
      if (!document.querySelector('.chip-counts')?.textContent?.startsWith(`${n} nodes`)) return false;
      const frame = document.querySelector('svg.canvas')!.getBoundingClientRect();
      return [...document.querySelectorAll('.node, .far-view canvas')].some((el) => {
        const r = el.getBoundingClientRect();
        return r.right > frame.left && r.left < frame.right && r.bottom > frame.top && r.top < frame.bottom;
      });
    },
    n,
    { timeout: 180_000, polling: 250 },
  );
  const frame = (await page.locator('svg.canvas').boundingBox())!;
  const shot = join(dir, `shot-${n}.png`);
  await page.screenshot({ path: shot });
  expect(await pixelSpread(shot, { x: frame.x, y: frame.y, w: frame.width, h: frame.height })).toBeGreaterThan(0.02);
}

it.each([7000, 10000])('draws an imported design of %i nodes, fitted', async (n) => {
  await page.locator('input[type=file]').setInputFiles(join(dir, `design-${n}.vantrel`));
  await expectDrawn(n);
  expect(await page.locator('.zoom-pct').textContent()).toBe('20%');
}, 240_000);

it('draws the design the library reopens after a reload, and after F', async () => {
  // Autosave records the imported design as the last opened 600 ms after the import.
  await page.waitForTimeout(1500);
  await page.reload();
  await expectDrawn(10000);
  await page.locator('svg.canvas').click({ position: { x: 5, y: 5 } });
  await page.keyboard.press('f');
  await page.waitForFunction(() => document.querySelector('.zoom-pct')?.textContent === '20%');
  await expectDrawn(10000);
}, 480_000);
