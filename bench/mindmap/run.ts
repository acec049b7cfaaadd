// Mindmap benchmark: the two-sided layout of generated maps against a bare walk over the same topics,
// then the main thread's work per frame in headless Chromium while renaming a topic and while dragging one
// at 1,000 topics, against a one-topic map. Prints figures; asserts nothing. The gestures run without a
// round trip to the driver per frame, which would add its own work to the page's.
// Usage: npx tsx bench/mindmap/run.ts
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { childIndex, layoutMindmap } from '../../web/src/canvas/mindmap/mindLayout';
import { openHarness } from '../canvas/harnessBrowser';
import { timeMs } from '../support/timing';
import { generateMindmap } from './generateMindmap';
import { mainThreadMeter } from '../support/mainThread';

const FRAMES = 60;
const fmt = (ms: number) => (ms < 1 ? `${(ms * 1000).toFixed(1)} µs` : `${ms.toFixed(2)} ms`);

function layoutFigures(): void {
  console.log('layout of a map vs a bare walk over its topics (goal: within 10×)');
  for (const n of [100, 1000, 5000]) {
    const mind = generateMindmap(n);
    const layout = timeMs(() => layoutMindmap(mind), 400, 2000).median;
    // The bare walk: index the children once and visit every topic from the centre.
    const walk = timeMs(() => {
      const index = childIndex(mind);
      const todo = ['t0'];
      let seen = 0;
      while (todo.length) {
        seen++;
        for (const c of index.get(todo.pop()!) ?? []) todo.push(c);
      }
      if (seen !== n) throw new Error('walk missed topics');
    }, 400, 2000).median;
    console.log(`  ${String(n).padStart(5)} topics: layout ${fmt(layout)} vs walk ${fmt(walk)}: ${(layout / walk).toFixed(1)}×`);
  }
}

const doc = (n: number) => ({
  docVersion: 1,
  id: `bench-${n}`,
  name: 'bench',
  kind: 'mindmap',
  nodes: {},
  edges: {},
  mind: generateMindmap(n),
  meta: { createdAt: '2026-01-01T00:00:00.000Z', modifiedAt: '2026-01-01T00:00:00.000Z' },
});

interface FrameWork {
  /** Mean gap between the frames, in ms. */
  frame: number;
  /** Main-thread work per frame, in ms. */
  work: number;
}

// One rename per animation frame, run inside the page, so no round trip to the driver lands on a frame.
const RENAME = `async ([id, frames]) => {
  const frame = () => new Promise((ok) => requestAnimationFrame(ok));
  await frame();
  const t0 = performance.now();
  for (let i = 0; i < frames; i++) {
    window.bench.rename(id, 'Renamed topic ' + i);
    await frame();
  }
  return (performance.now() - t0) / frames;
}`;

async function renameWork(page: Page, busy: () => Promise<number>, id: string): Promise<FrameWork> {
  const b0 = await busy();
  const frame = (await page.evaluate(`(${RENAME})(${JSON.stringify([id, FRAMES])})`)) as number;
  return { frame, work: ((await busy()) - b0) / FRAMES };
}

const sleep = (ms: number) => new Promise((ok) => setTimeout(ok, ms));

/**
 * A press on (x, y), then pointer moves sent through the browser's input pipeline as a mouse's are. The
 * browser hands a move to the page with its next frame and answers then, so sending each after the last
 * one's answer gives one move a frame. The page counts the frames the moves took, so nothing is
 * evaluated in it while the work is measured. (Playwright's own mouse evaluates in the page around every
 * move with a button held, to catch native drag and drop.)
 */
async function dragWork(page: Page, busy: () => Promise<number>, x: number, y: number): Promise<FrameWork & { start: number }> {
  const cdp = await page.context().newCDPSession(page);
  const mouse = (type: 'mouseMoved' | 'mousePressed' | 'mouseReleased', dx: number, dy: number) =>
    cdp.send('Input.dispatchMouseEvent', { type, x: x + dx, y: y + dy, button: 'left', buttons: type === 'mouseReleased' ? 0 : 1, clickCount: 1 });
  await mouse('mousePressed', 0, 0);
  // Past the drag threshold first, so that every measured move moves the branch; the frames that start
  // the drag (the branch moves to its layer) are counted apart.
  const s0 = await busy();
  await mouse('mouseMoved', 10, 10);
  await page.evaluate(SETTLED);
  const start = (await busy()) - s0;
  await sleep(100);
  const framesBefore = (await page.evaluate('window.bench.inputFrames()')) as number;
  const b0 = await busy();
  const t0 = Date.now();
  for (let i = 0; i < FRAMES; i++) {
    await mouse('mouseMoved', 11 + (i % 20), 10);
  }
  const elapsed = Date.now() - t0;
  await sleep(50);
  const work = (await busy()) - b0;
  const frames = ((await page.evaluate('window.bench.inputFrames()')) as number) - framesBefore;
  await mouse('mouseReleased', 31, 10);
  await cdp.detach();
  return { frame: elapsed / frames, work: work / frames, start };
}

/** Resolves once two frames have been drawn. */
const SETTLED = 'new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok)))';

async function canvasFigures(): Promise<void> {
  const harness = await openHarness({ entry: join(__dirname, 'harness.tsx') });
  try {
    console.log('main-thread work per frame in ms (goal: under 8 ms at 1,000 topics), with the mean frame gap');
    for (const n of [1, 1000]) {
      const page = await harness.newPage();
      await page.evaluate((d) => (window as any).bench.load(d), doc(n));
      await page.waitForTimeout(200);
      const busy = await mainThreadMeter(page);
      // A leaf deep in the map: its width changes, nothing else moves.
      const rename = await renameWork(page, busy, `t${n - 1}`);
      // A drag of the central topic, which carries every topic with it.
      const box = (await page.locator('.mind-root-rect').boundingBox())!;
      const drag = await dragWork(page, busy, box.x + box.width / 2, box.y + box.height / 2);
      console.log(
        `  ${String(n).padStart(5)} topics: rename ${rename.work.toFixed(2)} ms work (${rename.frame.toFixed(1)} ms gap)` +
          ` | drag ${drag.work.toFixed(2)} ms work (${drag.frame.toFixed(1)} ms gap; its start ${drag.start.toFixed(1)} ms)`,
      );
      await page.close();
    }
  } finally {
    await harness.close();
  }
}

layoutFigures();
void canvasFigures();
