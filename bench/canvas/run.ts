// Canvas frame times in headless Chromium: time to first render, then panning, zooming and dragging
// one node, each as 60 changes with one animation frame apiece; an empty canvas is the baseline.
import { generateDiagram } from './generateDiagram';
import { openHarness } from './harnessBrowser';

const SIZES = [0, 1000, 5000, 10000];
const FRAMES = 60;

interface Row {
  n: number;
  first: number;
  pan: number;
  zoom: number;
  drag: number;
}

// Page-side measurement, kept as source text so the script runner's helpers never reach the page.
// Each change waits for the frame after it; the mean gap is the frame time.
const MEASURE = `async (doc, frames) => {
  const b = window.bench;
  const frame = () => new Promise((ok) => requestAnimationFrame(() => ok(performance.now())));
  const run = async (step) => {
    await frame();
    const t0 = performance.now();
    for (let i = 0; i < frames; i++) {
      step(i);
      await frame();
    }
    return (performance.now() - t0) / frames;
  };
  const t0 = performance.now();
  b.load(doc);
  await frame();
  await frame();
  const first = performance.now() - t0;
  const pan = await run((i) => b.pan(i % 2 ? 7 : -7));
  const zoom = await run((i) => b.zoom(i % 2 ? 1.09 : 1 / 1.09));
  const hasNode = Object.keys(doc.nodes).length > 0;
  const drag = await run((i) => (hasNode ? b.moveNode('n0', 8 * (i % 10), 0) : b.pan(0)));
  return { first, pan, zoom, drag };
}`;

async function main() {
  const harness = await openHarness();
  const rows: Row[] = [];
  try {
    for (const n of SIZES) {
      const page = await harness.newPage();
      const doc = n === 0 ? { ...generateDiagram(0), texts: undefined, boxes: undefined } : generateDiagram(n);
      const r = (await page.evaluate(`(${MEASURE})(${JSON.stringify(doc)}, ${FRAMES})`)) as Omit<Row, 'n'>;
      rows.push({ n, ...r });
      console.error(`measured ${n} nodes`);
      await page.close();
    }
  } finally {
    await harness.close();
  }
  const base = rows[0];
  const f = (v: number) => v.toFixed(1).padStart(8);
  const x = (v: number, b: number) => `${(v / b).toFixed(1)}×`.padStart(7);
  console.log('canvas frame times in ms (ratio to the empty canvas); goal: < 16.7 ms dragging at 5,000 and panning at 10,000');
  console.log('   nodes   first render      pan            zoom           drag one node');
  for (const r of rows) {
    console.log(
      `${String(r.n).padStart(8)} ${f(r.first)}${x(r.first, base.first)} ${f(r.pan)}${x(r.pan, base.pan)} ${f(r.zoom)}${x(r.zoom, base.zoom)} ${f(r.drag)}${x(r.drag, base.drag)}`,
    );
  }
}

void main();
