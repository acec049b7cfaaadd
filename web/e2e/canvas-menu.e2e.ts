import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { useDistSuite } from './support/suite';
import { clickAt, makeDoc, node, openDoc, screen } from './support/canvasPage';

const suite = useDistSuite();

const links = { repo: 'https://example.com/r', dashboard: 'https://example.com/d', runbook: 'https://example.com/rb', docs: 'https://example.com/doc' };

/** Right-drags the canvas so the canvas point (x, y) lands at the given client position. */
async function bringTo(page: Page, x: number, y: number, client: { x: number; y: number }) {
  const stage = (await page.locator('.canvas-wrap').boundingBox())!;
  const from = { x: stage.x + 60, y: stage.y + 100 };
  const at = await screen(page, x, y);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down({ button: 'right' });
  await page.mouse.move(from.x + (client.x - at.x) / 2, from.y + (client.y - at.y) / 2, { steps: 3 });
  await page.mouse.move(from.x + client.x - at.x, from.y + client.y - at.y, { steps: 3 });
  await page.mouse.up({ button: 'right' });
}

describe('context menu placement', () => {
  test('a long menu opened at the stage corner stays whole inside the window, above the inspector', async () => {
    const page = await openDoc(suite.chrome.context, suite.server.url, makeDoc('m-corner', { nodes: { a: node('Alpha', 0, 0, { links }) } }));
    const stage = (await page.locator('.canvas-wrap').boundingBox())!;
    // Just above the zoom controls.
    const corner = { x: stage.x + stage.width - 20, y: stage.y + stage.height - 70 };
    await bringTo(page, 130, 80, corner);
    await page.mouse.click(corner.x, corner.y, { button: 'right' });
    const menu = page.locator('.ctx-menu');
    expect(await menu.locator('.ctx-item').count()).toBe(10);
    const r = (await menu.boundingBox())!;
    const win = await page.evaluate(() => ({ w: window.innerWidth, h: window.innerHeight }));
    expect(r.x).toBeGreaterThanOrEqual(0);
    expect(r.y).toBeGreaterThanOrEqual(0);
    expect(r.x + r.width).toBeLessThanOrEqual(win.w);
    expect(r.y + r.height).toBeLessThanOrEqual(win.h);
    // Every corner of the menu is the menu itself: nothing clips it or covers it.
    const inside = await page.evaluate((b) => {
      const m = document.querySelector('.ctx-menu')!;
      const pts = [[b.x + 3, b.y + 3], [b.x + b.width - 3, b.y + 3], [b.x + 3, b.y + b.height - 3], [b.x + b.width - 3, b.y + b.height - 3]];
      return pts.map(([x, y]) => m.contains(document.elementFromPoint(x, y)));
    }, r);
    expect(inside).toEqual([true, true, true, true]);
    await menu.locator('.ctx-item', { hasText: 'Delete' }).click();
    expect(await page.locator('g.node').count()).toBe(0);
    await page.close();
  });
});

describe('swatch styles', () => {
  const look = (page: Page, selector: string) =>
    page.locator(selector).evaluateAll((els) =>
      els.map((el) => {
        const s = getComputedStyle(el);
        return { w: s.width, diagonal: s.backgroundImage.includes('gradient'), ring: s.boxShadow !== 'none', outline: s.outlineStyle !== 'none' };
      }),
    );

  test('the menu swatches and the inspector swatches each keep their own look', async () => {
    const page = await openDoc(suite.chrome.context, suite.server.url, makeDoc('m-swatch', { nodes: { a: node('Alpha', 0, 0) } }));
    await clickAt(page, 75, 50, { button: 'right' });
    const menu = await look(page, '.ctx-swatches .swatch');
    expect(menu[0]).toEqual({ w: '18px', diagonal: true, ring: true, outline: false });
    expect(menu.slice(1).every((s) => s.w === '18px' && !s.diagonal && !s.ring && !s.outline)).toBe(true);
    // The right click selected the node, so its form shows beside the open menu.
    const form = await look(page, '.node-inspector .swatch');
    expect(form[0]).toEqual({ w: '22px', diagonal: false, ring: false, outline: true });
    expect(form.slice(1).every((s) => s.w === '22px' && !s.ring && !s.outline)).toBe(true);
    await page.close();
  });
});
