// Mindmap benchmark: the two-sided layout of generated maps against a bare walk over the same topics,
// then the main thread's work per frame in headless Chromium while renaming a topic and while dragging one
// at 1,000 topics, against an empty map. Prints figures and ratios; asserts nothing.
// Usage: npx tsx bench/mindmap/run.ts
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { childIndex, layoutMindmap } from '../../web/src/canvas/mindmap/mindLayout';
import { openHarness } from '../canvas/harnessBrowser';
import { timeMs } from '../support/timing';
import { generateMindmap } from './generateMindmap';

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

async function frameWork(page: Page, step: (i: number) => Promise<void>): Promise<{ frame: number; work: number }> {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => {
    const { metrics } = (await cdp.send('Performance.getMetrics')) as { metrics: { name: string; value: number }[] };
    return (metrics.find((m) => m.name === 'TaskDuration')?.value ?? 0) * 1000;
  };
  const nextFrame = () => page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => ok(null))));
  await nextFrame();
  const b0 = await busy();
  const t0 = Date.now();
  for (let i = 0; i < FRAMES; i++) {
    await step(i);
    await nextFrame();
  }
  const frame = (Date.now() - t0) / FRAMES;
  return { frame, work: ((await busy()) - b0) / FRAMES };
}

async function canvasFigures(): Promise<void> {
  const harness = await openHarness({ entry: join(__dirname, 'harness.tsx') });
  try {
    console.log('main-thread work per frame in ms (goal: under 8 ms at 1,000 topics); frame gap includes the driver');
    for (const n of [1, 1000]) {
      const page = await harness.newPage();
      await page.evaluate((d) => (window as any).bench.load(d), doc(n));
      await page.waitForTimeout(200);
      // A leaf deep in the map: its width changes, nothing else moves.
      const leaf = `t${n - 1}`;
      const rename = await frameWork(page, (i) => page.evaluate(([id, t]) => (window as any).bench.rename(id, t), [leaf, `Renamed topic ${i}`]));
      // A real drag of the central topic, which carries every topic with it.
      const box = (await page.locator('.mind-root-rect').boundingBox())!;
      const x = box.x + box.width / 2;
      const y = box.y + box.height / 2;
      await page.mouse.move(x, y);
      await page.mouse.down();
      const drag = await frameWork(page, (i) => page.mouse.move(x + 10 + (i % 20), y + 10));
      await page.mouse.up();
      console.log(
        `  ${String(n).padStart(5)} topics: rename ${rename.work.toFixed(2)} ms work (${rename.frame.toFixed(1)} ms gap)` +
          ` | drag ${drag.work.toFixed(2)} ms work (${drag.frame.toFixed(1)} ms gap)`,
      );
      await page.close();
    }
  } finally {
    await harness.close();
  }
}

layoutFigures();
void canvasFigures();
