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
const SIZES = [7000, 10000, 100000];
const LARGEST = SIZES[SIZES.length - 1];
/** A 100,000-node open takes the page for a minute or more on a loaded machine. */
const OPEN_TIMEOUT = 300_000;
let dir: string;
let page: Page;

beforeAll(async () => {
  dir = await mkdtemp(join(tmpdir(), 'vantrel-large-'));
  for (const n of SIZES) await writeFile(join(dir, `design-${n}.vantrel`), stringifyDocument(generateDocument(n)));
  page = await suite.chrome.context.newPage();
  await page.goto(editorUrl(suite.server.url) + '/');
  await page.waitForSelector('svg.canvas');
}, 120_000);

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
    { timeout: OPEN_TIMEOUT, polling: 250 },
  );
  const frame = (await page.locator('svg.canvas').boundingBox())!;
  const shot = join(dir, `shot-${n}.png`);
  await page.screenshot({ path: shot });
  expect(await pixelSpread(shot, { x: frame.x, y: frame.y, w: frame.width, h: frame.height })).toBeGreaterThan(0.02);
}

it.each(SIZES)('draws an imported design of %i nodes, fitted', async (n) => {
  await page.locator('input[type=file]').setInputFiles(join(dir, `design-${n}.vantrel`));
  await expectDrawn(n);
  expect(await page.locator('.zoom-pct').textContent()).toBe('20%');
}, OPEN_TIMEOUT + 60_000);

it('draws the design the library reopens after a reload, and after F', async () => {
  // Autosave stores the imported design and then records it as the last opened; reloading before then
  // would reopen the one before it.
  await page.waitForFunction((id) => localStorage.getItem('pellorn-last-doc') === id, `bench-${LARGEST}`, { timeout: 60_000 });
  await page.reload();
  await expectDrawn(LARGEST);
  await page.locator('svg.canvas').click({ position: { x: 5, y: 5 } });
  await page.keyboard.press('f');
  await page.waitForFunction(() => document.querySelector('.zoom-pct')?.textContent === '20%');
  await expectDrawn(LARGEST);
}, 2 * OPEN_TIMEOUT + 60_000);
