import type { BrowserContext, Page } from 'playwright-core';

export interface View {
  x: number;
  y: number;
  z: number;
}

/** The hosted editor's own host name, so start-up opens the editor page; *.localhost is loopback. */
export function editorUrl(serverUrl: string): string {
  return serverUrl.replace('127.0.0.1', 'editor.localhost');
}

/** Opens the editor on `doc`: stores it in the local library as the last-opened document and reloads. */
export async function openDoc(context: BrowserContext, serverUrl: string, doc: { id: string }): Promise<Page> {
  const page = await context.newPage();
  await page.goto(editorUrl(serverUrl) + '/');
  await page.waitForSelector('svg.canvas');
  await page.evaluate(async (d: { id: string }) => {
    const db: IDBDatabase = await new Promise((ok, fail) => {
      const r = indexedDB.open('pellorn');
      r.onsuccess = () => ok(r.result);
      r.onerror = () => fail(r.error);
    });
    await new Promise((ok, fail) => {
      const tx = db.transaction('docs', 'readwrite');
      tx.objectStore('docs').put({ doc: d, folderId: null, savedAt: new Date().toISOString() }, d.id);
      tx.oncomplete = ok;
      tx.onerror = () => fail(tx.error);
    });
    db.close();
    localStorage.setItem('pellorn-last-doc', d.id);
  }, doc);
  await page.reload();
  await page.waitForSelector('svg.canvas');
  // Start-up places the view shortly after opening; wait until it has settled.
  await page.waitForTimeout(250);
  return page;
}

export async function viewOf(page: Page): Promise<View> {
  return page.evaluate(() => {
    const t = document.querySelector('svg.canvas > g')!.getAttribute('transform')!;
    const m = /translate\(([-\d.e]+),([-\d.e]+)\) scale\(([-\d.e]+)\)/.exec(t)!;
    return { x: Number(m[1]), y: Number(m[2]), z: Number(m[3]) };
  });
}

/** Client position of a canvas point. */
export async function screen(page: Page, x: number, y: number): Promise<{ x: number; y: number }> {
  const v = await viewOf(page);
  const r = await page.evaluate(() => {
    const b = document.querySelector('svg.canvas')!.getBoundingClientRect();
    return { left: b.left, top: b.top };
  });
  return { x: r.left + v.x + x * v.z, y: r.top + v.y + y * v.z };
}

/** Presses at one canvas point, moves through the others and releases at the last. */
export async function drag(page: Page, pts: [number, number][], opts: { button?: 'left' | 'middle' | 'right'; modifiers?: string[] } = {}) {
  for (const m of opts.modifiers ?? []) await page.keyboard.down(m);
  const first = await screen(page, pts[0][0], pts[0][1]);
  await page.mouse.move(first.x, first.y);
  await page.mouse.down({ button: opts.button ?? 'left' });
  for (const [x, y] of pts.slice(1)) {
    const s = await screen(page, x, y);
    await page.mouse.move(s.x, s.y, { steps: 2 });
  }
  await page.mouse.up({ button: opts.button ?? 'left' });
  for (const m of opts.modifiers ?? []) await page.keyboard.up(m);
}

export async function clickAt(page: Page, x: number, y: number, opts: { modifiers?: ('Shift' | 'Alt')[]; button?: 'left' | 'right' } = {}) {
  const s = await screen(page, x, y);
  for (const m of opts.modifiers ?? []) await page.keyboard.down(m);
  await page.mouse.click(s.x, s.y, { button: opts.button ?? 'left' });
  for (const m of opts.modifiers ?? []) await page.keyboard.up(m);
}

/** The open document as autosave stored it (600 ms after the last change). */
export async function storedDoc(page: Page, id: string): Promise<any> {
  await page.waitForTimeout(800);
  return page.evaluate(async (docId) => {
    const db: IDBDatabase = await new Promise((ok, fail) => {
      const r = indexedDB.open('pellorn');
      r.onsuccess = () => ok(r.result);
      r.onerror = () => fail(r.error);
    });
    const rec: any = await new Promise((ok, fail) => {
      const q = db.transaction('docs').objectStore('docs').get(docId);
      q.onsuccess = () => ok(q.result);
      q.onerror = () => fail(q.error);
    });
    db.close();
    return rec?.doc ?? null;
  }, id);
}

export function makeDoc(id: string, parts: Record<string, unknown>): { id: string } {
  const now = '2026-01-01T00:00:00.000Z';
  const doc: { id: string } & Record<string, unknown> = { docVersion: 1, id, name: 'canvas test', nodes: {}, edges: {}, meta: { createdAt: now, modifiedAt: now }, ...parts };
  return doc;
}

export const node = (label: string, x: number, y: number, extra: object = {}) => ({ type: 'server', label, x, y, ...extra });

export async function undo(page: Page) {
  await page.keyboard.press('Control+z');
}
