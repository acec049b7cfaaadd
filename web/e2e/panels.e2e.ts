import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { useDistSuite } from './support/suite';
import { clickAt, makeDoc, node, openDoc, screen, storedDoc, viewOf } from './support/canvasPage';

const suite = useDistSuite();

/** The canvas point at the centre of the visible canvas, as the palette computes it. */
async function viewCentre(page: Page): Promise<{ x: number; y: number }> {
  const v = await viewOf(page);
  const size = await page.evaluate(() => {
    const el = document.querySelector('.canvas-wrap')!;
    return { w: el.clientWidth, h: el.clientHeight };
  });
  return { x: (size.w / 2 - v.x) / v.z, y: (size.h / 2 - v.y) / v.z };
}

const headings = (page: Page) => page.locator('.palette .pal-section h4').allTextContents();

describe('palette', () => {
  test('search narrows the catalogue, Escape brings it back, a click places the component near the centre', async () => {
    const id = 'p-search';
    const page = await openDoc(suite.chrome.context, suite.server.url, makeDoc(id, {}));
    const search = page.locator('#palette-search');
    expect((await headings(page)).slice(0, 2)).toEqual(['Structure', 'Cloud icon packs']);

    await search.fill('zzzz');
    expect(await headings(page)).toEqual(['0 matches']);
    expect(await page.locator('.pal-empty').textContent()).toBe('nothing — try a broader word, e.g. “queue”');
    await search.fill('kafka');
    expect(await headings(page)).toEqual(['1 match']);
    await page.locator('.palette .pal-item').first().click();

    const c = await viewCentre(page);
    const d = await storedDoc(page, id);
    const placed = Object.values<any>(d.nodes);
    expect(placed).toHaveLength(1);
    expect(placed[0].type).toBe('stream');
    expect(Math.abs(placed[0].x - (c.x - 75))).toBeLessThanOrEqual(25);
    expect(Math.abs(placed[0].y - (c.y - 50))).toBeLessThanOrEqual(25);

    await search.press('Escape');
    expect(await search.inputValue()).toBe('');
    expect((await headings(page))[0]).toBe('Structure');
    await page.close();
  });

  test('a component dragged onto the canvas lands where it is dropped', async () => {
    const id = 'p-drag';
    const page = await openDoc(suite.chrome.context, suite.server.url, makeDoc(id, {}));
    await page.locator('#palette-search').fill('redis');
    const target = await screen(page, 300, 200);
    const box = (await page.locator('svg.canvas').boundingBox())!;
    // The copilot's prompt box floats over the empty canvas there; a drop on it still reaches the canvas.
    await page.locator('.palette .pal-item').first().dragTo(page.locator('svg.canvas'), {
      targetPosition: { x: target.x - box.x, y: target.y - box.y },
      force: true,
    });
    const d = await storedDoc(page, id);
    const placed = Object.values<any>(d.nodes);
    expect(placed).toHaveLength(1);
    expect(placed[0]).toMatchObject({ type: 'cache', x: 225, y: 150 });
    await page.close();
  });

  test('"Box" lands at the view centre minus (240, 150), "Note" opens its editor 60 left of the centre', async () => {
    const id = 'p-box';
    const page = await openDoc(suite.chrome.context, suite.server.url, makeDoc(id, {}));
    const c = await viewCentre(page);
    const cx = Math.round(c.x);
    const cy = Math.round(c.y);
    await page.getByRole('button', { name: 'Box' }).click();
    let d = await storedDoc(page, id);
    expect(Object.values<any>(d.boxes)).toMatchObject([{ x: cx - 240, y: cy - 150, w: 480, h: 300 }]);

    await page.getByRole('button', { name: 'Note' }).click();
    await page.locator('textarea.rename-input').waitFor();
    await page.keyboard.type('hello');
    await clickAt(page, cx + 600, cy + 400);
    d = await storedDoc(page, id);
    expect(Object.values<any>(d.texts)).toMatchObject([{ x: cx - 60, y: cy, text: 'hello' }]);
    await page.close();
  });

  test('pack chips load a pack into the catalogue and remove it again', async () => {
    const page = await openDoc(suite.chrome.context, suite.server.url, makeDoc('p-pack', {}));
    const aws = page.locator('.pack-chip').first();
    expect(await aws.textContent()).toBe('＋ AWS');
    await aws.click();
    await page.waitForFunction(() => document.querySelector('.pack-chip')?.textContent === '✓ AWS');
    expect(await headings(page)).toContain('AWS');
    await aws.click();
    expect(await aws.textContent()).toBe('＋ AWS');
    expect(await headings(page)).not.toContain('AWS');
    await page.close();
  });
});

describe('panel toggles', () => {
  test('the canvas element keeps the size of its stage in pixels as the panels and the window change', async () => {
    const page = await openDoc(suite.chrome.context, suite.server.url, makeDoc('p-size', { nodes: { a: node('Alpha', 0, 0) } }));
    // The element's own size is set in pixels (WebKit lays a percentage-sized SVG out again with any
    // layout of the page), and it must still cover the whole stage after each change.
    const sizes = () =>
      page.evaluate(() => {
        const svg = document.querySelector<SVGSVGElement>('svg.canvas')!;
        const wrap = svg.parentElement!.getBoundingClientRect();
        const own = svg.getBoundingClientRect();
        return { style: [svg.style.width, svg.style.height], own: [own.width, own.height], wrap: [wrap.width, wrap.height] };
      });
    // The stage takes a few frames to settle (the panel slides): once it has left the size it had
    // (`from`), no transition runs and a frame has passed, the element has followed it.
    const covers = async (from?: number[]) => {
      const handle = await page.waitForFunction((from) => {
        const w = window as unknown as { still?: number };
        const r = document.querySelector('svg.canvas')!.parentElement!.getBoundingClientRect();
        const moving = document.getAnimations().some((a) => a.playState === 'running');
        w.still = moving || `${r.width}x${r.height}` === from?.join('x') ? 0 : (w.still ?? 0) + 1;
        return w.still > 1 && [r.width, r.height];
      }, from);
      const wrap = (await handle.jsonValue()) as number[];
      const s = await sizes();
      expect(s.wrap).toEqual(wrap);
      expect(s.own).toEqual(wrap);
      expect(s.style).toEqual([`${wrap[0]}px`, `${wrap[1]}px`]);
      return wrap;
    };
    const [w0, h0] = await covers();
    await page.getByLabel('toggle properties panel').click();
    const [w1, h1] = await covers([w0, h0]);
    expect(w1).toBeGreaterThan(w0);
    expect(h1).toBe(h0);
    await page.setViewportSize({ width: 900, height: 600 });
    const [w2, h2] = await covers([w1, h1]);
    expect(w2).toBeLessThan(w1);
    expect(h2).toBeLessThan(h1);
    // The panel's state is kept for the next page: it is shown again.
    await page.getByLabel('toggle properties panel').click();
    const [w3] = await covers([w2, h2]);
    expect(w3).toBeLessThan(w2);
    await page.close();
  });
});

describe('tab bar', () => {
  test('"＋" opens a new canvas in a tab, a click switches back, × closes a tab and keeps the document', async () => {
    const page = await openDoc(suite.chrome.context, suite.server.url, makeDoc('t-first', { name: 'first canvas', nodes: { a: node('Alpha', 0, 0) } }));
    const names = () => page.locator('.tab .tab-name').allTextContents();
    // Start-up opens the last document without a tab of its own.
    expect(await names()).toEqual([]);

    await page.locator('.tab-add').click();
    await page.waitForSelector('.tab-active:has-text("untitled architecture")');
    expect(await page.locator('svg.canvas .node-label').count()).toBe(0);
    // The home page's road: a library document opened through the switch gets its tab.
    await page.evaluate(() => localStorage.setItem('pellorn-tabs', JSON.stringify([{ id: 't-first', name: 'first canvas' }])));
    await page.reload();
    await page.waitForSelector('.tab');
    expect(await names()).toEqual(['first canvas']);
    await page.locator('.tab-add').click();
    await page.waitForFunction(() => document.querySelectorAll('.tab').length === 2);
    expect(await names()).toEqual(['first canvas', 'untitled architecture']);

    await page.locator('.tab', { hasText: 'first canvas' }).click();
    await page.waitForSelector('.tab-active:has-text("first canvas")');
    expect(await page.locator('svg.canvas .node-label').allTextContents()).toEqual(['Alpha']);

    await page.locator('.tab', { hasText: 'untitled architecture' }).locator('.tab-x').click();
    expect(await names()).toEqual(['first canvas']);
    expect(await page.locator('svg.canvas .node-label').allTextContents()).toEqual(['Alpha']);
    const kept = await page.evaluate(async () => {
      const db: IDBDatabase = await new Promise((ok) => {
        const r = indexedDB.open('pellorn');
        r.onsuccess = () => ok(r.result);
      });
      const all: any[] = await new Promise((ok) => {
        const q = db.transaction('docs').objectStore('docs').getAll();
        q.onsuccess = () => ok(q.result);
      });
      db.close();
      return all.map((r) => r.doc.name).sort();
    });
    expect(kept).toContain('untitled architecture');
    await page.close();
  });
});

describe('node form', () => {
  test('edits the selected node: label, width, opacity and a pattern, each stored on the document', async () => {
    const id = 'f-edit';
    const page = await openDoc(suite.chrome.context, suite.server.url, makeDoc(id, { nodes: { a: node('Alpha', 0, 0) } }));
    await clickAt(page, 75, 50);
    const label = page.getByLabel('component label');
    await label.waitFor();
    expect(await label.inputValue()).toBe('Alpha');

    await label.fill('Orders');
    expect(await page.locator('svg.canvas .node-label').textContent()).toBe('Orders');
    const w = page.locator('.num-field', { hasText: 'w' }).locator('input');
    await w.fill('500');
    expect(await w.inputValue()).toBe('500');
    await w.blur();
    expect(await w.inputValue()).toBe('480');
    // Not a finite number: refused, the stored width stays.
    await w.focus();
    await page.keyboard.press('Control+a');
    await page.keyboard.type('1e400');
    await w.blur();
    expect(await w.inputValue()).toBe('480');
    await page.getByRole('button', { name: /Autoscaling/ }).click();
    const opacity = page.getByLabel('opacity');
    // Under the top bar the form is taller than the inspector's view; the slider may need a scroll.
    await opacity.scrollIntoViewIfNeeded();
    const ob = (await opacity.boundingBox())!;
    await page.mouse.click(ob.x + 1, ob.y + ob.height / 2);

    const d = await storedDoc(page, id);
    expect(d.nodes.a).toMatchObject({ label: 'Orders', w: 480, patterns: ['autoscale'], opacity: 0.2 });
    await page.close();
  });
});
