import { mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, expect, it } from 'vitest';
import { stringifyDocument, type Document } from '@vantrel/document';
import { useDesktopSession } from './support/desktopSession';
import { testDocument } from './support/documents';
import { findWindow } from './support/keys';
import { waitFor } from './support/processes';
import { windowShot } from './support/screen';
import { launchShell } from './support/shell';
import type { WebDriverSession } from './support/webdriver';

const desktop = useDesktopSession();
let shell: WebDriverSession | undefined;
afterAll(() => shell?.close());

// 10,000 nodes 240 × 180 apart, each joined to its right-hand neighbour.
const COLS = 100;
const at = (i: number) => ({ x: (i % COLS) * 240, y: Math.floor(i / COLS) * 180 });
function grid(): Document {
  const nodes: Document['nodes'] = {};
  const edges: Document['edges'] = {};
  for (let i = 0; i < COLS * COLS; i++) {
    nodes[`n${i}`] = { type: 'server', label: `Node ${i}`, ...at(i) } as Document['nodes'][string];
    if (i % COLS !== COLS - 1) edges[`e${i}`] = { from: `n${i}`, to: `n${i + 1}`, fromSide: 'right', toSide: 'left' } as Document['edges'][string];
  }
  return { ...testDocument('desktop-far', 'far', nodes), edges };
}

/** Screen points (CSS pixels) of canvas points, through the items' group's transform. */
const toScreen = (s: WebDriverSession, points: { x: number; y: number }[]) =>
  s.execute<{ x: number; y: number }[]>(
    `const m = document.querySelector('.canvas-view').getScreenCTM();
     return a[0].map((p) => ({ x: m.a * p.x + m.e, y: m.d * p.y + m.f }));`,
    points,
  );

type Box = { x: number; y: number; w: number; h: number };

/**
 * How far the colours the window shows in each page rectangle (CSS pixels) stray from the colour at
 * `ref`, at most: 0 for a blank area. Decoded by the page itself; the page sits at the window's bottom
 * left, under the menu bar.
 */
async function ink(s: WebDriverSession, window: string, ref: { x: number; y: number }, boxes: Box[]): Promise<number[]> {
  const shot = await windowShot(desktop.session, window);
  return s.execute<number[]>(
    `const img = new Image();
     img.src = 'data:image/png;base64,' + a[0];
     await img.decode();
     const c = document.createElement('canvas');
     c.width = img.width;
     c.height = img.height;
     const ctx = c.getContext('2d');
     ctx.drawImage(img, 0, innerHeight - img.height);
     const bg = ctx.getImageData(Math.round(a[1].x), Math.round(a[1].y), 1, 1).data;
     return a[2].map((r) => {
       const d = ctx.getImageData(Math.round(r.x), Math.round(r.y), Math.max(1, Math.round(r.w)), Math.max(1, Math.round(r.h))).data;
       let most = 0;
       for (let i = 0; i < d.length; i += 4) most = Math.max(most, Math.abs(d[i] - bg[0]) + Math.abs(d[i + 1] - bg[1]) + Math.abs(d[i + 2] - bg[2]));
       return most;
     });`,
    shot.toString('base64'),
    ref,
    boxes,
  );
}

const count = (s: WebDriverSession, selector: string) => s.execute<number>(`return document.querySelectorAll(a[0]).length`, selector);

it('at 20 % the window draws the nodes and edges of a 10,000-node diagram at their places, and hover and a click reach them', async () => {
  await mkdir(join(desktop.session.root, 'designs'));
  await writeFile(join(desktop.session.root, 'designs', 'far.vantrel'), stringifyDocument(grid()));
  shell = await launchShell(desktop.session, { args: ['designs/far.vantrel'], cwd: desktop.session.root });
  const s = shell;
  await waitFor('the canvas', async () => ((await count(s, '.zoom-pct')) > 0 ? true : undefined));
  // 100 % and then nine steps out, which the zoom buttons settle at 20 %.
  const pct = () => s.execute<string>("return document.querySelector('.zoom-pct').textContent");
  await s.click('.zoom-pct');
  for (let k = 0; k < 9; k++) await s.click('.zoom-controls button[title="zoom out"]');
  await waitFor('20 %', async () => ((await pct()) === '20%' ? true : undefined));
  await waitFor('the far view', async () => ((await count(s, '.canvas-far')) > 0 ? true : undefined));
  const { width, height } = await s.execute<{ width: number; height: number }>('return { width: innerWidth, height: innerHeight }');
  const canvas = await s.execute<{ left: number; top: number; right: number; bottom: number }>(
    "const r = document.querySelector('svg.canvas').getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }",
  );
  const ids = Array.from({ length: COLS * COLS }, (_, i) => i);
  const all = await toScreen(s, ids.map((i) => at(i)));
  // Nodes whose cell lies well inside the canvas, clear of the zoom controls at its bottom right.
  const inside = ids.filter((i) => {
    const p = all[i];
    return p.x > canvas.left + 10 && p.y > canvas.top + 10 && p.x + 50 < Math.min(canvas.right, width) - 200 && p.y + 40 < Math.min(canvas.bottom, height) - 60;
  });
  expect(inside.length).toBeGreaterThan(20);
  const [away] = await toScreen(s, [{ x: at(inside[0]).x + 200, y: at(inside[0]).y + 130 }]);
  await s.pointerAt(away.x, away.y);
  await new Promise((r) => setTimeout(r, 500));
  // Only the views around the pointer are mounted, not the hundreds in sight.
  expect(await count(s, '.canvas-view > g.node')).toBeLessThan(5);

  // Per node: its rectangle, the stretch of the edge to its right and the empty canvas below that edge.
  const sample = inside.filter((i) => i % COLS !== COLS - 1).slice(0, 60);
  const z = await s.execute<number>("return document.querySelector('.canvas-view').getScreenCTM().a");
  const boxAt = async (dx: number, dy: number, w: number, h: number) =>
    (await toScreen(s, sample.map((i) => ({ x: at(i).x + dx, y: at(i).y + dy })))).map((p) => ({ ...p, w: w * z, h: h * z }));
  const boxes = [...(await boxAt(2, 2, 146, 96)), ...(await boxAt(165, 40, 60, 20)), ...(await boxAt(165, 115, 60, 50))];
  const [ref] = await toScreen(s, [{ x: at(sample[0]).x + 195, y: at(sample[0]).y + 140 }]);
  const seen = await ink(s, await findWindow(desktop.session, '.*vantrel'), ref, boxes);
  const n = sample.length;
  const drawn = (k: number) => seen[k] > 40;
  expect(sample.filter((_, k) => !drawn(k)), 'nodes not drawn in the window').toEqual([]);
  expect(sample.filter((_, k) => !drawn(n + k)), 'edges not drawn in the window').toEqual([]);
  expect(sample.filter((_, k) => drawn(2 * n + k)), 'marks drawn on empty canvas').toEqual([]);

  // Hovering a node mounts its view and shows its ports; a click selects it.
  const target = await toScreen(s, [{ x: at(inside[5]).x + 75, y: at(inside[5]).y + 35 }]);
  // The first move mounts the node's view under the pointer; a view mounted under a resting pointer
  // gets its enter event from the next move, so the pointer keeps moving inside the node as a hand does.
  await s.pointerAt(target[0].x - 3, target[0].y - 3);
  let step = 0;
  await waitFor('the hovered ports', async () => {
    if ((await count(s, 'circle.port')) === 4) return true;
    await s.pointerAt(target[0].x + (step++ % 2), target[0].y);
    return undefined;
  });
  await s.pointerAt(target[0].x, target[0].y, { click: true });
  await waitFor('the selected node', async () => ((await count(s, '.canvas-view > g.node-selected')) === 1 ? true : undefined));
});
