// Canvas frame times in headless Chromium: time to first render, then panning, zooming and dragging
// one node, each as 60 changes with one animation frame apiece, with the main thread's work per frame
// from Chromium's metrics; an empty canvas is the baseline.
import { generateDiagram } from './generateDiagram';
import { openHarness } from './harnessBrowser';
import { mainThreadMeter } from '../support/mainThread';

const SIZES = [0, 1000, 5000, 10000];
const FRAMES = 60;

type Gesture = 'pan' | 'zoom' | 'drag';
const GESTURES: Gesture[] = ['pan', 'zoom', 'drag'];

interface Row {
  n: number;
  first: number;
  /** Mean gap between animation frames; the display's refresh (16.7 ms) is its floor. */
  frame: Record<Gesture, number>;
  /** Main-thread work per frame (script, style, layout, paint), which shows the headroom under the floor. */
  work: Record<Gesture, number>;
}

// Page-side measurement, kept as source text so the script runner's helpers never reach the page.
// Each change waits for the frame after it; the mean gap is the frame time.
const LOAD = `async (doc) => {
  const frame = () => new Promise((ok) => requestAnimationFrame(ok));
  const t0 = performance.now();
  window.bench.load(doc);
  await frame();
  await frame();
  return performance.now() - t0;
}`;
const RUN = `async (gesture, hasNode, frames) => {
  const b = window.bench;
  const steps = {
    pan: (i) => b.pan(i % 2 ? 7 : -7),
    zoom: (i) => b.zoom(i % 2 ? 1.09 : 1 / 1.09),
    drag: (i) => (hasNode ? b.moveNode('n0', 8 * (i % 10), 0) : b.pan(0)),
  };
  const frame = () => new Promise((ok) => requestAnimationFrame(ok));
  await frame();
  const t0 = performance.now();
  for (let i = 0; i < frames; i++) {
    steps[gesture](i);
    await frame();
  }
  return (performance.now() - t0) / frames;
}`;

async function main() {
  const harness = await openHarness();
  const rows: Row[] = [];
  try {
    for (const n of SIZES) {
      const page = await harness.newPage();
      const busy = await mainThreadMeter(page);
      const doc = n === 0 ? { ...generateDiagram(0), texts: undefined, boxes: undefined } : generateDiagram(n);
      const first = (await page.evaluate(`(${LOAD})(${JSON.stringify(doc)})`)) as number;
      const row: Row = { n, first, frame: { pan: 0, zoom: 0, drag: 0 }, work: { pan: 0, zoom: 0, drag: 0 } };
      for (const g of GESTURES) {
        const b0 = await busy();
        row.frame[g] = (await page.evaluate(`(${RUN})(${JSON.stringify(g)}, ${n > 0}, ${FRAMES})`)) as number;
        row.work[g] = ((await busy()) - b0) / FRAMES;
      }
      rows.push(row);
      console.error(`measured ${n} nodes`);
      await page.close();
    }
  } finally {
    await harness.close();
  }
  const base = rows[0];
  const f = (v: number) => v.toFixed(1).padStart(8);
  const x = (v: number, b: number) => `${(v / b).toFixed(1)}×`.padStart(7);
  const cell = (r: Row, g: Gesture) => `${f(r.frame[g])}${x(r.frame[g], base.frame[g])}${f(r.work[g])}`;
  console.log('canvas frame times in ms (ratio to the empty canvas) and main-thread work per frame in ms;');
  console.log('goal: < 16.7 ms dragging at 5,000 and panning at 10,000 (the frame time cannot fall below the 16.7 ms refresh)');
  console.log('   nodes   first render   pan: frame         work   zoom: frame        work   drag: frame        work');
  for (const r of rows) {
    console.log(`${String(r.n).padStart(8)} ${f(r.first)}${x(r.first, base.first)} ${cell(r, 'pan')} ${cell(r, 'zoom')} ${cell(r, 'drag')}`);
  }
}

void main();
