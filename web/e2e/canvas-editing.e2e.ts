import { describe, expect, test } from 'vitest';
import { useDistSuite } from './support/suite';
import { clickAt, makeDoc, node, openDoc, screen, storedDoc, undo } from './support/canvasPage';
import type { Page } from 'playwright-core';

const suite = useDistSuite();

const parts = {
  nodes: { a: node('Alpha', 0, 0), b: node('Beta', 400, 0) },
  edges: { e: { from: 'a', to: 'b', fromSide: 'right', toSide: 'left' } },
  texts: { t: { x: 0, y: 300, text: 'kept note' } },
};
const open = (id: string) => openDoc(suite.chrome.context, suite.server.url, makeDoc(id, parts));

async function dblclickAt(page: Page, x: number, y: number) {
  const s = await screen(page, x, y);
  await page.mouse.dblclick(s.x, s.y);
}

describe('inline editing', () => {
  test('a node label plus a trailing blank commits nothing', async () => {
    const id = 'e-blank';
    const page = await open(id);
    await dblclickAt(page, 75, 30);
    const field = page.locator('textarea.rename-input');
    await field.waitFor();
    await page.keyboard.press('End');
    await page.keyboard.type(' ');
    await clickAt(page, 200, 500);
    expect(await field.count()).toBe(0);
    const d = await storedDoc(page, id);
    expect(d.nodes.a.label).toBe('Alpha');
    expect(d.meta.modifiedAt).toBe('2026-01-01T00:00:00.000Z');
    await page.close();
  });

  test('Enter breaks the line, Ctrl+Enter commits as one undo step', async () => {
    const id = 'e-enter';
    const page = await open(id);
    await dblclickAt(page, 75, 30);
    await page.locator('textarea.rename-input').waitFor();
    await page.keyboard.type('One');
    await page.keyboard.press('Enter');
    await page.keyboard.type('Two');
    await page.keyboard.press('Control+Enter');
    expect(await page.locator('textarea.rename-input').count()).toBe(0);
    expect((await storedDoc(page, id)).nodes.a.label).toBe('One\nTwo');
    await undo(page);
    expect((await storedDoc(page, id)).nodes.a.label).toBe('Alpha');
    await page.close();
  });

  test('Escape in a fresh empty note deletes it; in a written note it keeps the text', async () => {
    const id = 'e-escape';
    const page = await open(id);
    await dblclickAt(page, 300, 400);
    await page.locator('textarea.rename-input').waitFor();
    expect(await page.locator('g.free-text').count()).toBe(2);
    await page.keyboard.press('Escape');
    expect(await page.locator('g.free-text').count()).toBe(1);
    await dblclickAt(page, 20, 296);
    await page.locator('textarea.rename-input').waitFor();
    await page.keyboard.type('changed');
    await page.keyboard.press('Escape');
    expect((await storedDoc(page, id)).texts).toEqual({ t: { x: 0, y: 300, text: 'kept note' } });
    await page.close();
  });

  test('an edge label typed in place is stored; clearing it removes the label', async () => {
    const id = 'e-edge';
    const page = await open(id);
    await dblclickAt(page, 275, 50);
    await page.locator('textarea.rename-input').waitFor();
    await page.keyboard.type('orders');
    await page.keyboard.press('Control+Enter');
    expect((await storedDoc(page, id)).edges.e.label).toBe('orders');
    await dblclickAt(page, 275, 50);
    await page.locator('textarea.rename-input').waitFor();
    await page.keyboard.press('Control+a');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Control+Enter');
    expect('label' in (await storedDoc(page, id)).edges.e).toBe(false);
    await page.close();
  });
});

describe('context menu', () => {
  async function menuItem(page: Page, x: number, y: number, prefix: string): Promise<string> {
    await clickAt(page, x, y, { button: 'right' });
    const item = page.locator('.ctx-menu .ctx-item', { hasText: prefix });
    const text = (await item.textContent()) ?? '';
    await item.click();
    return text;
  }

  test('arrowheads cycle one-way → both → none → one-way, one undo step each', async () => {
    const id = 'm-arrows';
    const page = await open(id);
    const seen = [];
    for (let i = 0; i < 3; i++) seen.push(await menuItem(page, 275, 50, 'Arrowheads'));
    expect(seen).toEqual(['Arrowheads: → one-way', 'Arrowheads: ↔ both', 'Arrowheads: — none']);
    expect('dir' in (await storedDoc(page, id)).edges.e).toBe(false);
    await undo(page);
    expect((await storedDoc(page, id)).edges.e.dir).toBe('none');
    await page.close();
  });

  test('the shape cycles orthogonal → curved → straight → orthogonal, storing no curve for orthogonal', async () => {
    const id = 'm-shape';
    const page = await open(id);
    const seen = [];
    // The label point moves with the shape; the middle of the two anchors stays on the line.
    for (let i = 0; i < 3; i++) seen.push(await menuItem(page, 273, 50, 'Shape'));
    expect(seen).toEqual(['Shape: orthogonal → curved', 'Shape: curved → straight', 'Shape: straight → orthogonal']);
    expect('curve' in (await storedDoc(page, id)).edges.e).toBe(false);
    await page.close();
  });

  test('a colour swatch colours the node; an outside press closes the menu', async () => {
    const id = 'm-colour';
    const page = await open(id);
    await clickAt(page, 75, 30, { button: 'right' });
    expect(await page.locator('.ctx-menu .ctx-item').allTextContents()).toEqual([
      'Copy',
      'Cut',
      'Rename',
      'Duplicate',
      'Dashed border (planned)',
      'Delete',
    ]);
    await page.locator('.ctx-menu .swatch[title="green"]').click();
    expect((await storedDoc(page, id)).nodes.a.color).toBe('green');
    await clickAt(page, 75, 30, { button: 'right' });
    expect(await page.locator('.ctx-menu .swatch.swatch-on').getAttribute('title')).toBe('green');
    await clickAt(page, 200, 500);
    expect(await page.locator('.ctx-menu').count()).toBe(0);
    await page.close();
  });
});

describe('node pills', () => {
  /** The colour of one screen pixel, read back through the page's own image decoder. */
  async function pixel(page: Page, x: number, y: number): Promise<number[]> {
    const png = (await page.screenshot({ clip: { x, y, width: 1, height: 1 } })).toString('base64');
    return page.evaluate(async (data) => {
      const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
      const c = new OffscreenCanvas(1, 1).getContext('2d')!;
      c.drawImage(bitmap, 0, 0);
      return [...c.getImageData(0, 0, 1, 1).data.slice(0, 3)];
    }, png);
  }

  test('a risk pill astride the node border hides the border under it, in both themes', async () => {
    // A single server called by another: one "single instance" warning on the callee.
    const doc = makeDoc('pill-border', {
      nodes: { a: node('caller', 100, 300), b: node('orders', 400, 300) },
      edges: { e1: { from: 'a', to: 'b', fromSide: 'right', toSide: 'left' } },
    });
    const page = await openDoc(suite.chrome.context, suite.server.url, doc);
    for (const theme of ['dark', 'light']) {
      await page.getByLabel('theme').selectOption(theme);
      await page.waitForTimeout(100);
      const pill = (await page.locator('.risk-pill').boundingBox())!;
      const body = (await page.locator('.node', { has: page.locator('.risk-pill') }).locator('.node-rect').boundingBox())!;
      // Right of the text, where the node's top border runs through the pill, and just above the border.
      const x = Math.round(pill.x + pill.width - 5);
      const onBorder = await pixel(page, x, Math.floor(body.y));
      const offBorder = await pixel(page, x, Math.floor(body.y) - 3);
      expect(onBorder, theme).toEqual(offBorder);
    }
    await page.close();
  });
});
