import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { describe, expect, test } from 'vitest';
import { useHarnessPage } from './support/harnessPage';
import { makeDoc, node } from './support/canvasPage';

const harness = useHarnessPage(join(__dirname, 'canvas-export.harness.tsx'), 'vantrel-far-');

// A 3 × 3 grid of nodes 240 × 180 apart, joined left to right, with a note and a box.
const names = ['Alpha', 'Beta', 'Gamma', 'Delta', 'Eps', 'Zeta', 'Eta', 'Theta', 'Iota'];
const at = (i: number) => ({ x: (i % 3) * 240, y: Math.floor(i / 3) * 180 });
const grid = () =>
  makeDoc('far-grid', {
    name: 'far',
    nodes: Object.fromEntries(names.map((n, i) => [`n${i}`, node(n, at(i).x, at(i).y)])),
    edges: Object.fromEntries(
      [0, 1, 3, 4, 6, 7].map((i) => [`e${i}`, { from: `n${i}`, to: `n${i + 1}`, fromSide: 'right', toSide: 'left' }]),
    ),
    texts: { t: { x: 0, y: 560, text: 'WWWWWWWWWW', size: 60 } },
    boxes: { b: { x: -40, y: -40, w: 720, h: 500, label: 'zone' } },
  });

const Z = 0.2;
const ORIGIN = 40;
const toScreen = (x: number, y: number) => ({ x: ORIGIN + x * Z, y: ORIGIN + y * Z });

/** The colours of the page's screenshot at the given screen points, decoded by the page itself. */
async function pixels(points: { x: number; y: number }[]): Promise<number[][]> {
  const png = (await harness.page.screenshot()).toString('base64');
  return harness.page.evaluate(
    async ({ b64, points }) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const ctx = c.getContext('2d')!;
      ctx.drawImage(img, 0, 0);
      return points.map((p) => Array.from(ctx.getImageData(Math.round(p.x), Math.round(p.y), 1, 1).data.slice(0, 3)));
    },
    { b64: png, points },
  );
}

const VIEW = '.canvas-view > ';
const differs = (a: number[], b: number[]) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]) > 6;

async function showFar() {
  await harness.page.evaluate((d) => (window as any).harness.load(d), grid());
  await harness.page.evaluate((z) => (window as any).harness.zoom(z), Z);
  await harness.page.mouse.move(1200, 800);
  await harness.page.waitForTimeout(300);
}

describe('the canvas zoomed out', () => {
  test('at 20 % every node, edge and note is drawn at its place, while none of them is mounted as an SVG view', async () => {
    await showFar();
    // Views, not the far picture's hidden style samples.
    expect(await harness.page.locator(VIEW + 'g.node').count()).toBe(0);
    expect(await harness.page.locator(VIEW + 'g.edge').count()).toBe(0);
    expect(await harness.page.locator(VIEW + 'g.box').count()).toBe(1);
    // Empty canvas inside the box, between the columns (clear of the edges) and below the first row;
    // the body of each node left of its icon, where no label is drawn at this zoom; the middle of each
    // edge; the note's large letters below the box, and empty canvas beside them.
    const inBox = toScreen(195, 130);
    const bodies = names.map((_, i) => toScreen(at(i).x + 20, at(i).y + 20));
    const edges = [0, 1, 3, 4, 6, 7].map((i) => toScreen(at(i).x + 195, at(i).y + 50));
    const note = [0, 10, 20, 30, 40, 50, 60, 80, 100].map((dx) => toScreen(dx, 545));
    const outside = toScreen(900, 545);
    const px = await pixels([inBox, ...bodies, ...edges, outside, ...note]);
    const [box, ...rest] = px;
    bodies.forEach((p, i) => expect(differs(rest[i], box), `node ${names[i]} at (${p.x}, ${p.y})`).toBe(true));
    edges.forEach((p, i) => expect(differs(rest[bodies.length + i], box), `edge at (${p.x}, ${p.y})`).toBe(true));
    const bg = rest[bodies.length + edges.length];
    expect(rest.slice(bodies.length + edges.length + 1).some((c) => differs(c, bg))).toBe(true);
  });

  test('zooming out into the far view draws its picture once: the views leaving hand nothing new to it', async () => {
    await showFar();
    await harness.page.evaluate(() => (window as any).harness.zoom(1));
    await harness.page.waitForTimeout(300);
    const draws = () =>
      harness.page.evaluate(() => {
        const w = window as any;
        if (!w.fullDraws) {
          w.fullDraws = 0;
          const clear = CanvasRenderingContext2D.prototype.clearRect;
          CanvasRenderingContext2D.prototype.clearRect = function (x: number, y: number, cw: number, ch: number) {
            if (cw === this.canvas.width && ch === this.canvas.height) w.fullDraws++;
            return clear.call(this, x, y, cw, ch);
          };
        }
        return w.fullDraws as number;
      });
    const before = await draws();
    await harness.page.evaluate((z) => (window as any).harness.zoom(z), Z);
    await harness.page.waitForTimeout(500);
    expect((await draws()) - before).toBe(1);
  });

  test('coming back above 35 % mounts the views in slices over the far picture, which goes once every view in sight is mounted, a node added meanwhile too', async () => {
    // 40 × 30 nodes 200 × 140 apart, each joined to the next in its row: a window of them is several slices.
    const cols = 40;
    const many = makeDoc('far-many', {
      name: 'many',
      nodes: Object.fromEntries(Array.from({ length: cols * 30 }, (_, i) => [`m${i}`, node(`M${i}`, (i % cols) * 200, Math.floor(i / cols) * 140)])),
      edges: Object.fromEntries(
        Array.from({ length: cols * 30 }, (_, i) => i)
          .filter((i) => i % cols < cols - 1)
          .map((i) => [`f${i}`, { from: `m${i}`, to: `m${i + 1}`, fromSide: 'right', toSide: 'left' }]),
      ),
    });
    await harness.page.evaluate((d) => (window as any).harness.load(d), many);
    await harness.page.evaluate((z) => (window as any).harness.zoom(z), Z);
    await harness.page.waitForTimeout(400);
    const frames = (await harness.page.evaluate(async () => {
      const h = (window as any).harness;
      const frame = () => new Promise((ok) => requestAnimationFrame(ok));
      h.zoom(0.5);
      const out: { far: boolean; nodes: number }[] = [];
      for (let i = 0; i < 120; i++) {
        await frame();
        // An edit while the slices run: a node in sight, which the picture draws until its view mounts.
        if (i === 1) h.addNode('Added', 1010, 430);
        const far = document.querySelector('.far-view') !== null;
        out.push({ far, nodes: document.querySelectorAll('.canvas-view > g.node').length });
        if (!far && i > 2) break;
      }
      return out;
    })) as { far: boolean; nodes: number }[];
    const last = frames[frames.length - 1];
    expect(last.far).toBe(false);
    // Several frames drew the picture under a part of the views, fewer each time missing.
    const sliced = frames.filter((f) => f.far && f.nodes > 0 && f.nodes < last.nodes);
    expect(sliced.length).toBeGreaterThan(1);
    for (let i = 1; i < frames.length; i++) expect(frames[i].nodes).toBeGreaterThanOrEqual(frames[i - 1].nodes);
    // Every node in sight has its view, labelled, and the added one with them.
    const inSight = await harness.page.evaluate(() => {
      const labels = new Set([...document.querySelectorAll('.canvas-view > g.node .node-label')].map((t) => t.textContent));
      const w = window.innerWidth;
      const h = window.innerHeight;
      const missing: string[] = [];
      let seen = 0;
      for (let i = 0; i < 1200; i++) {
        const x = 40 + (i % 40) * 200 * 0.5;
        const y = 40 + Math.floor(i / 40) * 140 * 0.5;
        if (x + 75 < 0 || y + 50 < 0 || x > w || y > h) continue;
        seen++;
        if (!labels.has(`M${i}`)) missing.push(`M${i}`);
      }
      return { seen, missing, added: labels.has('Added') };
    });
    expect(inSight.seen).toBeGreaterThan(100);
    expect(inSight.missing).toEqual([]);
    expect(inSight.added).toBe(true);
  });

  test('a pan at 20 % draws what it uncovers by the frame it comes into sight, and leaves the picture a whole drawing makes', async () => {
    // 80 × 60 nodes 200 × 140 apart, each joined to the next in its row: far wider than the view at 20 %.
    const cols = 80;
    const rows = 60;
    const wide = makeDoc('far-wide', {
      name: 'wide',
      nodes: Object.fromEntries(Array.from({ length: cols * rows }, (_, i) => [`w${i}`, node(`W${i}`, (i % cols) * 200, Math.floor(i / cols) * 140)])),
      edges: Object.fromEntries(
        Array.from({ length: cols * rows }, (_, i) => i)
          .filter((i) => i % cols < cols - 1)
          .map((i) => [`g${i}`, { from: `w${i}`, to: `w${i + 1}`, fromSide: 'right', toSide: 'left' }]),
      ),
    });
    await harness.page.evaluate((d) => (window as any).harness.load(d), wide);
    await harness.page.evaluate((z) => (window as any).harness.zoom(z), Z);
    await harness.page.mouse.move(1439, 899);
    await harness.page.waitForTimeout(400);
    // The picture's pixels, kept in the page; with a kept one to compare, how many pixels differ from it.
    const picture = (keep: boolean) =>
      harness.page.evaluate((keep) => {
        const w = window as any;
        const c = document.querySelector<HTMLCanvasElement>('.far-view canvas')!;
        const now = c.getContext('2d')!.getImageData(0, 0, c.width, c.height).data;
        if (keep) w.kept = now;
        if (keep || w.kept.length !== now.length) return keep ? 0 : -1;
        // Compared premultiplied, with room for the edge pixels along a piece's side, which Chromium's
        // antialiasing gives up to about 20 levels apart drawn clipped and drawn whole.
        const premultiplied = (d: Uint8ClampedArray, i: number, k: number) => (k === 3 ? d[i + 3] : (d[i + k] * d[i + 3]) / 255);
        let differing = 0;
        for (let i = 0; i < now.length; i += 4) {
          for (let k = 0; k < 4; k++) if (Math.abs(premultiplied(now, i, k) - premultiplied(w.kept, i, k)) > 40) {
            differing++;
            break;
          }
        }
        return differing;
      }, keep);
    // At the end of each frame of a quick pan up and to the left, which asks a new window with each move,
    // every node body in sight is on the picture.
    const seen = await harness.page.evaluate(
      async ({ cols, rows }) => {
        const h = (window as any).harness;
        const frameEnd = () =>
          new Promise<void>((ok) =>
            requestAnimationFrame(() => {
              const c = new MessageChannel();
              c.port1.onmessage = () => ok();
              c.port2.postMessage(0);
            }),
          );
        const missing: string[] = [];
        let checked = 0;
        for (let f = 0; f < 8; f++) {
          // Two moves a frame, as pointer events can come: the second finds pieces the first left.
          h.pan(-100, -25);
          h.pan(-100, -25);
          await frameEnd();
          const fo = document.querySelector('.far-view')!;
          const c = fo.querySelector('canvas')!;
          const d = c.width / Number(fo.getAttribute('width'));
          const [fx, fy] = [Number(fo.getAttribute('x')), Number(fo.getAttribute('y'))];
          const data = c.getContext('2d')!.getImageData(0, 0, c.width, c.height).data;
          const v = h.view();
          for (let i = 0; i < cols * rows; i++) {
            const x = (i % cols) * 200 + 20;
            const y = Math.floor(i / cols) * 140 + 20;
            const sx = x * v.z + v.x;
            const sy = y * v.z + v.y;
            if (sx < 0 || sy < 0 || sx >= innerWidth || sy >= innerHeight) continue;
            checked++;
            const px = Math.floor((x - fx) * d);
            const py = Math.floor((y - fy) * d);
            const on = px >= 0 && py >= 0 && px < c.width && py < c.height && data[(py * c.width + px) * 4 + 3] > 0;
            if (!on) missing.push(`W${i} at frame ${f}`);
          }
        }
        return { checked, missing };
      },
      { cols, rows },
    );
    expect(seen.checked).toBeGreaterThan(8 * 200);
    expect(seen.missing.slice(0, 5)).toEqual([]);
    // Once the pieces left are drawn, the picture is what drawing the window whole gives (a selection
    // made and cleared draws it whole twice).
    await harness.page.waitForTimeout(300);
    await picture(true);
    await harness.page.evaluate(() => (window as any).harness.select('w0'));
    await harness.page.waitForTimeout(100);
    await harness.page.evaluate(() => (window as any).harness.select(null));
    await harness.page.waitForTimeout(100);
    expect(await picture(false)).toBe(0);
  });

  test('at 20 % a window with nothing the picture draws has no picture, and gets one as items come into it', async () => {
    await harness.page.evaluate((d) => (window as any).harness.load(d), makeDoc('far-empty', { name: 'empty', nodes: {}, edges: {} }));
    await harness.page.evaluate((z) => (window as any).harness.zoom(z), Z);
    await harness.page.waitForTimeout(200);
    expect(await harness.page.locator('.far-view').count()).toBe(0);
    await harness.page.evaluate(() => (window as any).harness.addNode('Lone', 100, 100));
    await expect.poll(() => harness.page.locator('.far-view').count()).toBe(1);
  });

  test('hovering a node shows its ports and a click selects it, as at any zoom', async () => {
    await showFar();
    const p = toScreen(at(4).x + 75, at(4).y + 50);
    await harness.page.mouse.move(p.x - 3, p.y - 3);
    await harness.page.mouse.move(p.x, p.y);
    await expect.poll(() => harness.page.locator('circle.port').count()).toBe(4);
    await harness.page.mouse.down();
    await harness.page.mouse.up();
    await expect.poll(() => harness.page.locator(VIEW + 'g.node-selected').count()).toBe(1);
    expect(await harness.page.locator(VIEW + 'g.node-selected rect.node-rect').evaluate((r) => getComputedStyle(r).strokeWidth)).toBe('2px');
    await harness.page.mouse.move(1200, 800);
    await expect.poll(() => harness.page.locator('circle.port').count()).toBe(0);
    // The selection stays drawn: its view stays mounted over the picture.
    expect(await harness.page.locator(VIEW + 'g.node-selected').count()).toBe(1);
    await harness.page.mouse.click(1200, 800);
  });

  test("a page's first far picture is whole in its first frame, icons included, and is not drawn again as pictures load", async () => {
    // A fresh page, whose icon artwork has not loaded yet: the document is left a moment, as after opening it.
    await harness.page.reload();
    await harness.page.waitForSelector('svg.canvas');
    await harness.page.evaluate((d) => (window as any).harness.load(d), grid());
    await harness.page.waitForTimeout(600);
    // The picture's pixels at the end of the zoom's first frame, kept in the page.
    await harness.page.evaluate(async (z) => {
      const w = window as any;
      w.fullDraws = 0;
      const clear = CanvasRenderingContext2D.prototype.clearRect;
      CanvasRenderingContext2D.prototype.clearRect = function (x: number, y: number, cw: number, ch: number) {
        if (this.canvas.closest('.far-view') && cw === this.canvas.width && ch === this.canvas.height) w.fullDraws++;
        return clear.call(this, x, y, cw, ch);
      };
      w.harness.zoom(z);
      await new Promise((ok) => requestAnimationFrame(ok));
      const c = document.querySelector<HTMLCanvasElement>('.far-view canvas');
      w.firstFrame = c && c.getContext('2d')!.getImageData(0, 0, c.width, c.height).data;
    }, Z);
    await harness.page.mouse.move(1200, 800);
    await harness.page.waitForTimeout(600);
    const first = await harness.page.evaluate(() => {
      const w = window as any;
      const a: Uint8ClampedArray | null = w.firstFrame;
      const c = document.querySelector<HTMLCanvasElement>('.far-view canvas')!;
      const b = c.getContext('2d')!.getImageData(0, 0, c.width, c.height).data;
      let drawn = false;
      let same = a !== null && a.length === b.length;
      for (let i = 0; a && same && i < a.length; i++) {
        if (a[i] !== b[i]) same = false;
        if (i % 4 === 3 && a[i] > 0) drawn = true;
      }
      return { taken: a !== null, drawn, same, draws: w.fullDraws };
    });
    expect(first).toEqual({ taken: true, drawn: true, same: true, draws: 1 });
    // Each node's icon: along the node's middle column, a pixel unlike the body at its height beside it
    // (the body's gradient runs down the node, so rows compare alike).
    const inked = await harness.page.evaluate(
      ({ spots }) => {
        const c = document.querySelector<HTMLCanvasElement>('.far-view canvas')!;
        const fo = c.closest('foreignObject')!;
        const d = c.width / Number(fo.getAttribute('width'));
        const ox = Number(fo.getAttribute('x'));
        const oy = Number(fo.getAttribute('y'));
        const ctx = c.getContext('2d')!;
        const at = (x: number, y: number) => Array.from(ctx.getImageData(Math.round((x - ox) * d), Math.round((y - oy) * d), 1, 1).data);
        return spots.map(({ x, y }) => {
          for (let dy = 10; dy < 90; dy += 1 / d) {
            const mid = at(x + 75, y + dy);
            const side = at(x + 20, y + dy);
            if (mid.reduce((s, v, i) => s + Math.abs(v - side[i]), 0) > 60) return true;
          }
          return false;
        });
      },
      { spots: names.map((_, i) => at(i)) },
    );
    expect(inked).toEqual(names.map(() => true));
  });

  test('zoomed in, no far picture canvas is left on the page once the page has been still', async () => {
    await harness.page.evaluate((d) => (window as any).harness.load(d), grid());
    await harness.page.evaluate(() => (window as any).harness.zoom(1));
    await harness.page.waitForTimeout(1200);
    expect(await harness.page.evaluate(() => document.querySelectorAll('canvas').length)).toBe(0);
  });

  test('an image export at 20 % draws every item in full, labels included', async () => {
    await showFar();
    const [dl] = await Promise.all([harness.page.waitForEvent('download'), harness.page.evaluate('window.harness.exportSvg()')]);
    const svg = (await readFile((await dl.path())!)).toString('utf8');
    for (const n of names) expect(svg).toContain(`>${n}<`);
    expect(svg.match(/marker-end="url\(#arrow\)"/g)?.length).toBe(6);
    expect(svg).toContain('WWWWWWWWWW');
    expect(svg).not.toContain('foreignObject');
    expect(svg).not.toContain('display: none');
  });
});
