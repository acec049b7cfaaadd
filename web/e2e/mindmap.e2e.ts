import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { makeDoc, openDoc, screen, storedDoc, undo, viewOf } from './support/canvasPage';
import { useDistSuite } from './support/suite';

const suite = useDistSuite();

type Topic = { text: string; parent: string | null; order: number } & Record<string, unknown>;
const mindDoc = (id: string, mind: Record<string, Topic>) => makeDoc(id, { name: 'map test', kind: 'mindmap', mind });
const open = (id: string, mind: Record<string, Topic>) => openDoc(suite.chrome.context, suite.server.url, mindDoc(id, mind));

const ROOT: Record<string, Topic> = { r: { text: 'Central topic', parent: null, order: 0 } };
const TREE: Record<string, Topic> = {
  r: { text: 'Platform', parent: null, order: 0 },
  a: { text: 'Payments', parent: 'r', order: 1 },
  b: { text: 'Search', parent: 'r', order: 2 },
  c: { text: 'Ledger', parent: 'a', order: 1 },
};

const texts = (page: Page) => page.locator('.mind-text').allTextContents();
const topic = (page: Page, text: string) => page.locator('.mind-node', { has: page.locator('.mind-text', { hasText: new RegExp(`^${text}$`) }) });

/** Centre of a topic's text on screen (the topic's box grows with its buttons). */
async function centreOf(page: Page, text: string) {
  const b = (await topic(page, text).locator('.mind-text').boundingBox())!;
  return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
}

async function pressAndMove(page: Page, from: { x: number; y: number }, dx: number, dy: number) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x + dx, from.y + dy, { steps: 3 });
  await page.mouse.up();
}

describe('mindmap keyboard model', () => {
  test('the central topic reads in white on a capsule dark enough for it, in both themes', async () => {
    const page = await open('m-theme', ROOT);
    // Relative luminance of a computed rgb() colour, composited on the page when it is translucent.
    const look = () =>
      page.evaluate(() => {
        const lum = (c: string, under = [1, 1, 1]) => {
          const [r, g, b, a = 1] = c.match(/[\d.]+/g)!.map(Number);
          const ch = [r, g, b].map((v, i) => (v / 255) * a + under[i] * (1 - a)).map((v) => (v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4));
          return { rgb: ch, l: 0.2126 * ch[0] + 0.7152 * ch[1] + 0.0722 * ch[2] };
        };
        const bg = lum(getComputedStyle(document.querySelector('.mind-area')!).backgroundColor);
        const text = getComputedStyle(document.querySelector('.mind-text-root')!).fill;
        const capsule = lum(getComputedStyle(document.querySelector('.mind-root-rect')!).fill, bg.rgb);
        return { text, contrast: (1 + 0.05) / (capsule.l + 0.05) };
      });
    for (const theme of ['dark', 'light']) {
      await page.evaluate((t) => localStorage.setItem('pellorn-theme', t), theme);
      await page.reload();
      await expect.poll(() => page.evaluate(() => document.documentElement.getAttribute('data-theme'))).toBe(theme);
      await page.locator('.mind-text-root').waitFor();
      const { text, contrast } = await look();
      expect(text, theme).toBe('rgb(255, 255, 255)');
      expect(contrast, theme).toBeGreaterThan(4.5);
    }
    await page.close();
  });

  test('Tab, typing, Enter and Escape build a list; an empty topic shows "…"; undo steps back', async () => {
    const page = await open('m-keys', ROOT);
    await topic(page, 'Central topic').click();
    await page.keyboard.press('Tab');
    const field = page.locator('input.mind-edit');
    await field.waitFor();
    expect(await field.getAttribute('placeholder')).toBe('type the thought…');
    await page.keyboard.type('API');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Escape');
    expect(await field.count()).toBe(0);
    expect(await texts(page)).toEqual(['Central topic', 'API', '…']);

    // The empty sibling was one step; the child with its name another.
    await undo(page);
    expect(await texts(page)).toEqual(['Central topic', 'API']);
    await undo(page);
    expect(await texts(page)).toEqual(['Central topic']);
    await page.keyboard.press('Control+Shift+z');
    expect(await texts(page)).toEqual(['Central topic', 'API']);
    await page.close();
  });

  test('a typed character renames the topic in one step and goes on in the editor, even "[" and "f"', async () => {
    const page = await open('m-type', TREE);
    await topic(page, 'Search').click();
    await page.keyboard.press('f');
    await page.keyboard.type('[x');
    await page.keyboard.press('Enter');
    expect(await texts(page)).toContain('f[x');
    // Enter on a first-level topic opens a sibling; leave it empty, then undo both steps.
    await page.keyboard.press('Escape');
    await undo(page);
    await undo(page);
    expect(await texts(page)).toContain('Search');
    const d = await storedDoc(page, 'm-type');
    expect(d.mind.b.text).toBe('Search');
    await page.close();
  });

  test('an empty commit stores "…"; a press on the canvas commits, Escape discards', async () => {
    const page = await open('m-commit', TREE);
    await topic(page, 'Search').dblclick();
    const field = page.locator('input.mind-edit');
    await field.fill('   ');
    await page.mouse.click(200, 150);
    expect(await field.count()).toBe(0);
    await topic(page, 'Payments').dblclick();
    await field.fill('Billing');
    await page.keyboard.press('Escape');
    const d = await storedDoc(page, 'm-commit');
    expect(d.mind.b.text).toBe('…');
    expect(d.mind.a.text).toBe('Payments');
    await page.close();
  });

  test('Backspace spares the central topic and removes a branch in one step, selecting its parent', async () => {
    const page = await open('m-delete', TREE);
    await topic(page, 'Platform').click();
    await page.keyboard.press('Backspace');
    expect(await texts(page)).toHaveLength(4);
    await topic(page, 'Payments').click();
    await page.keyboard.press('Backspace');
    expect(await texts(page)).toEqual(['Platform', 'Search']);
    expect(await topic(page, 'Platform').getAttribute('class')).toContain('mind-sel');
    await undo(page);
    expect(await texts(page)).toHaveLength(4);
    await page.close();
  });

  test('arrows walk the tree: Left from a right-side topic reaches the centre, Right its child', async () => {
    const page = await open('m-arrows', TREE);
    await topic(page, 'Payments').click();
    await page.keyboard.press('ArrowRight');
    expect(await topic(page, 'Ledger').getAttribute('class')).toContain('mind-sel');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    expect(await topic(page, 'Platform').getAttribute('class')).toContain('mind-sel');
    await page.keyboard.press('ArrowLeft');
    expect(await topic(page, 'Search').getAttribute('class')).toContain('mind-sel');
    await page.close();
  });
});

describe('mindmap gestures', () => {
  test('4 px neither moves nor pans; 6 px moves the subtree and pins it', async () => {
    const page = await open('m-drag', TREE);
    const before = await viewOf(page);
    const start = await centreOf(page, 'Payments');
    await pressAndMove(page, start, 4, 0);
    expect(await centreOf(page, 'Payments')).toEqual(start);
    expect(await viewOf(page)).toEqual(before);

    const ledger = await centreOf(page, 'Ledger');
    await pressAndMove(page, start, 0, 6);
    const moved = await centreOf(page, 'Payments');
    expect(moved.y).toBeCloseTo(start.y + 6, 0);
    expect((await centreOf(page, 'Ledger')).y).toBeCloseTo(ledger.y + 6, 0);
    const d = await storedDoc(page, 'm-drag');
    expect(typeof d.mind.a.x).toBe('number');
    expect(typeof d.mind.c.x).toBe('number');
    expect(d.mind.b.x).toBeUndefined();
    await page.close();
  });

  test('dragging the central topic carries the whole map and pins every topic where it was shown', async () => {
    const page = await open('m-root-drag', TREE);
    const names = ['Platform', 'Payments', 'Search', 'Ledger'];
    const centres = () => Promise.all(names.map((n) => centreOf(page, n)));
    const shiftedBy = (from: { x: number; y: number }[], to: { x: number; y: number }[], dx: number, dy: number) =>
      to.forEach((p, i) => {
        expect(Math.abs(p.x - from[i].x - dx), names[i]).toBeLessThan(1.5);
        expect(Math.abs(p.y - from[i].y - dy), names[i]).toBeLessThan(1.5);
      });
    const before = await centres();
    await page.mouse.move(before[0].x, before[0].y);
    await page.mouse.down();
    await page.mouse.move(before[0].x + 40, before[0].y + 30, { steps: 4 });
    const during = await centres();
    shiftedBy(before, during, 40, 30);
    await page.mouse.up();
    // Pinned where they were shown, and shown there once.
    shiftedBy(during, await centres(), 0, 0);
    const d = await storedDoc(page, 'm-root-drag');
    for (const id of ['r', 'a', 'b', 'c']) expect(typeof d.mind[id].x, id).toBe('number');
    expect([d.mind.r.parent, d.mind.a.parent, d.mind.b.parent, d.mind.c.parent]).toEqual([null, 'r', 'r', 'a']);
    await page.close();
  });

  test('a drop onto a topic nests it; ✦ restores the automatic layout in one step', async () => {
    const page = await open('m-drop', TREE);
    const from = await centreOf(page, 'Search');
    const onto = await centreOf(page, 'Payments');
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(onto.x, onto.y, { steps: 6 });
    expect(await page.locator('.mind-drop').count()).toBe(1);
    // The dragged topic follows the pointer, also on moves that keep the same drop target.
    for (const dx of [0, 3]) {
      if (dx) await page.mouse.move(onto.x + dx, onto.y);
      const at = await centreOf(page, 'Search');
      expect(at.x).toBeCloseTo(onto.x + dx, 0);
      expect(at.y).toBeCloseTo(onto.y, 0);
    }
    expect(await page.locator('.mind-drop').count()).toBe(1);
    await page.mouse.up();
    let d = await storedDoc(page, 'm-drop');
    expect(d.mind.b.parent).toBe('a');
    expect(typeof d.mind.b.x).toBe('number');

    await page.click('button[title="auto-arrange the tidy tree"]');
    d = await storedDoc(page, 'm-drop');
    expect(d.mind.b.x).toBeUndefined();
    expect(d.mind.b.parent).toBe('a');
    await undo(page);
    d = await storedDoc(page, 'm-drop');
    expect(typeof d.mind.b.x).toBe('number');
    await page.close();
  });

  test('Ctrl+wheel zooms within 25–250 %, the buttons down to 20 %, and the fit stays at most 140 %', async () => {
    const page = await open('m-zoom', ROOT);
    expect((await viewOf(page)).z).toBeCloseTo(1.4, 5);
    const c = await screen(page, 0, 0);
    await page.mouse.move(c.x, c.y);
    await page.keyboard.down('Control');
    for (let i = 0; i < 40; i++) await page.mouse.wheel(0, 100);
    expect((await viewOf(page)).z).toBeCloseTo(0.25, 5);
    for (let i = 0; i < 40; i++) await page.mouse.wheel(0, -100);
    await page.keyboard.up('Control');
    expect((await viewOf(page)).z).toBeCloseTo(2.5, 5);
    // The page itself never zoomed.
    expect(await page.evaluate(() => window.visualViewport?.scale)).toBe(1);

    for (let i = 0; i < 20; i++) await page.click('button[title="zoom out"]');
    expect((await viewOf(page)).z).toBeCloseTo(0.2, 5);
    await page.click('button[title="fit map"]');
    expect((await viewOf(page)).z).toBeCloseTo(1.4, 5);

    // A plain wheel scrolls the map at the same zoom.
    const v = await viewOf(page);
    await page.mouse.wheel(0, 50);
    expect(await viewOf(page)).toEqual({ x: v.x, y: v.y - 50, z: v.z });
    await page.close();
  });

  test('the topic menu marks, colours and deletes with its own labels', async () => {
    const page = await open('m-menu', TREE);
    await topic(page, 'Payments').click({ button: 'right' });
    const items = page.locator('.ctx-menu .ctx-item');
    expect(await items.allTextContents()).toEqual(['＋ Add child Tab', 'Mark as chosen path', 'Mark as rejected', 'Delete branch ⌫']);
    await page.getByText('Mark as chosen path').click();
    expect(await page.locator('.mind-check-bg').count()).toBe(1);
    await topic(page, 'Payments').click({ button: 'right' });
    expect(await items.nth(1).textContent()).toBe('Clear decision');
    await page.click('.mind-color-dot[title="purple"]');
    await topic(page, 'Platform').click({ button: 'right' });
    expect(await items.allTextContents()).toEqual(['＋ Add child Tab']);
    await page.mouse.click(200, 150);
    const d = await storedDoc(page, 'm-menu');
    expect(d.mind.a).toMatchObject({ state: 'chosen', color: 'purple' });
    await page.close();
  });
});
