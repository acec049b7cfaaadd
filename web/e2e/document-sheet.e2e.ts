import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { useDistSuite } from './support/suite';
import { makeDoc, node, openDoc } from './support/canvasPage';

const suite = useDistSuite();

const QUEUES = 3000;

/**
 * The risk report's list as laid out: the list's top and height and each mounted row's index (from
 * its queue's label) and top, in px from the list's top, with the inspector's view in the same terms.
 */
function layout(page: Page) {
  return page.evaluate((a) => {
    const rows = [...document.querySelectorAll('.document-inspector .risk-row')] as HTMLElement[];
    const list = rows[0].parentElement!;
    const top = list.getBoundingClientRect().top;
    const view = document.querySelector('.inspector')!.getBoundingClientRect();
    return {
      height: list.getBoundingClientRect().height,
      // The one finding that names no queue, a warning, is listed last.
      rows: rows.map((r) => ({ index: Number(/Q(\d{4})/.exec(r.textContent!)?.[1] ?? a), top: r.getBoundingClientRect().top - top, h: r.getBoundingClientRect().height })),
      view: { top: view.top - top, bottom: view.bottom - top },
    };
  }, QUEUES);
}

const frames = (page: Page) => page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok))));

describe('the document sheet\'s risk report on a large design', () => {
  test('mounts the rows in view as the sheet scrolls, each at its place in a list of the whole height', async () => {
    // Labels of one length: every finding's row wraps alike, so row i stands i rows down.
    const nodes = Object.fromEntries(Array.from({ length: QUEUES }, (_, i) => [`q${i}`, node(`Q${String(i).padStart(4, '0')}`, (i % 60) * 200, Math.floor(i / 60) * 150, { type: 'queue' })]));
    const page = await openDoc(suite.chrome.context, suite.server.url, makeDoc('sheet-rows', { nodes }));
    await page.waitForSelector('.document-inspector .risk-row');
    await frames(page);
    const first = await layout(page);
    const h = first.rows[0].h;
    expect(first.rows[0]).toMatchObject({ index: 0, top: 0 });
    // The last row's height, once it has been drawn; the list holds the queues' rows and that one.
    let last = 0;
    // Rows 1 px apart at most from where the whole list would hold them; each once, in order.
    const check = async (where: string) => {
      const at = await layout(page);
      const end = at.rows.find((r) => r.index === QUEUES);
      if (end) last = end.h;
      if (last) expect(Math.abs(at.height - (QUEUES * h + last)), where).toBeLessThan(1.5);
      else expect(at.height - QUEUES * h, where).toBeGreaterThan(0);
      const indexes = at.rows.map((r) => r.index);
      expect(indexes, where).toEqual(Array.from({ length: indexes.length }, (_, k) => indexes[0] + k));
      for (const r of at.rows) expect(Math.abs(r.top - r.index * h), `${where}: row ${r.index}`).toBeLessThan(1.5);
      // The rows cover the view and the few mounted are far fewer than the list.
      const inView = at.rows.filter((r) => r.top + r.h > at.view.top && r.top < at.view.bottom).map((r) => r.index);
      const from = Math.max(0, Math.floor(at.view.top / h));
      const to = Math.min(QUEUES, Math.floor(at.view.bottom / h));
      if (to >= from) expect(inView, where).toEqual(expect.arrayContaining(Array.from({ length: to - from + 1 }, (_, k) => from + k)));
      expect(at.rows.length, where).toBeLessThan(200);
      return at;
    };
    await check('at the top');
    for (const share of [0.37, 0.8, 1, 0.5, 0]) {
      await page.evaluate((s) => {
        const v = document.querySelector('.inspector')!;
        v.scrollTop = s * (v.scrollHeight - v.clientHeight);
      }, share);
      await frames(page);
      await frames(page);
      const at = await check(`scrolled to ${share * 100} %`);
      if (share === 1) expect(at.rows.at(-1)!.index).toBe(QUEUES);
    }
    await page.close();
  });
});

describe('the inspector after a delete', () => {
  test("the key's own render removes the node from the canvas and leaves the document sheet to a later task", async () => {
    const nodes = { a: node('Alpha', 0, 0), b: node('Beta', 300, 0) };
    const page = await openDoc(suite.chrome.context, suite.server.url, makeDoc('sheet-later', { nodes }));
    await page.waitForSelector('svg.canvas g.node');
    const alpha = page.locator('svg.canvas g.node', { hasText: 'Alpha' });
    await alpha.locator('rect').first().click();
    await page.waitForSelector('.inspector[data-route="node"]');
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    const seen = await page.evaluate(async () => {
      const route = () => document.querySelector('.inspector')?.getAttribute('data-route');
      const labels = () => [...document.querySelectorAll('svg.canvas .node-label')].map((l) => l.textContent);
      document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Delete', bubbles: true }));
      // The key's render has committed once its microtasks have run; a deferred render is a task of its own.
      await Promise.resolve();
      const atKey = { labels: labels(), route: route() };
      await new Promise((ok) => requestAnimationFrame(() => setTimeout(ok, 50)));
      return { atKey, later: { labels: labels(), route: route() } };
    });
    expect(seen).toEqual({ atKey: { labels: ['Beta'], route: 'node' }, later: { labels: ['Beta'], route: 'document' } });
    await page.close();
  });
});
