// Canvas frame times in headless Chromium: time to first render, then panning, zooming and dragging
// one node, each as 60 changes (or the count given second) with one animation frame apiece, with the main thread's work per frame
// from Chromium's metrics and the live JavaScript heap afterwards. An empty canvas measured in the
// same run is the baseline every figure is set against.
import { generateDiagram } from './generateDiagram';
import { loadDiagram, openHarness } from './harnessBrowser';
import { jsHeapMeter } from '../support/jsHeap';
import { mainThreadMeter } from '../support/mainThread';
import { printViewFigures, RECORDER, runViewGestures, type ViewFigures } from './viewGestures';

const SIZES = (process.argv[2] ?? '0,1000,5000,10000,50000,100000').split(',').map(Number);
const FRAMES = Number(process.argv[3] ?? 60);

type Gesture = 'pan' | 'zoom' | 'drag';
const GESTURES: Gesture[] = ['pan', 'zoom', 'drag'];

interface Row {
  n: number;
  first: number;
  /** Mean gap between animation frames; the display's refresh (16.7 ms) is its floor. */
  frame: Record<Gesture, number>;
  /** Frames of the gesture that came a refresh or more late (a gap over 25 ms): missed frames. */
  late: Record<Gesture, number>;
  /** Main-thread work per frame (script, style, layout, paint), which shows the headroom under the floor. */
  work: Record<Gesture, number>;
  /** SVG elements each gesture mounted and pictures it redrew, so a gesture that does nothing shows it. */
  mounted: Record<Gesture, number>;
  redrawn: Record<Gesture, number>;
  /** Live JavaScript heap after the gestures, in bytes. */
  heap: number;
  view: ViewFigures;
}

// Page-side measurement, kept as source text so the script runner's helpers never reach the page.
// Each change waits for the frame after it; the mean gap is the frame time.
// pan: a steady sweep of 40 and 20 screen pixels a frame, which leaves the mounted window every few
// frames, so items mount and unmount as they do under a real drag of the view.
// drag: the node nearest the view's centre, so the edit redraws a mounted node.
const RUN = `async (gesture, dragged, frames) => {
  const b = window.bench;
  const steps = {
    pan: () => b.pan(-40, -20),
    zoom: (i) => b.zoom(i % 2 ? 1.09 : 1 / 1.09),
    drag: (i) => (dragged ? b.moveNode(dragged.id, dragged.x + 8 * (i % 10), dragged.y) : b.pan(0)),
  };
  const frame = () => new Promise((ok) => requestAnimationFrame(ok));
  await frame();
  window.benchRec.start();
  const t0 = performance.now();
  let at = t0;
  let late = 0;
  for (let i = 0; i < frames; i++) {
    steps[gesture](i);
    await frame();
    const now = performance.now();
    if (now - at > 25) late++;
    at = now;
  }
  const { mounted, redrawn } = window.benchRec.stop();
  return { mean: (performance.now() - t0) / frames, late, mounted, redrawn };
}`;

/** The node nearest the centre of the view, as the page's store holds it. */
const NEAR_CENTRE = `() => {
  const v = window.bench.view();
  const cx = (720 - v.x) / v.z, cy = (450 - v.y) / v.z;
  let best = null, bestD = Infinity;
  for (const [id, n] of Object.entries(window.bench.nodes())) {
    const d = (n.x + 75 - cx) ** 2 + (n.y + 50 - cy) ** 2;
    if (d < bestD) { bestD = d; best = { id, x: n.x, y: n.y }; }
  }
  return best;
}`;

async function main() {
  const harness = await openHarness();
  const rows: Row[] = [];
  try {
    for (const n of SIZES) {
      const page = await harness.newPage();
      const busy = await mainThreadMeter(page);
      const heap = await jsHeapMeter(page);
      const doc = n === 0 ? { ...generateDiagram(0), texts: undefined, boxes: undefined } : generateDiagram(n);
      const first = await loadDiagram(page, doc);
      const zero = () => ({ pan: 0, zoom: 0, drag: 0 });
      const row = { n, first, frame: zero(), late: zero(), work: zero(), mounted: zero(), redrawn: zero(), heap: 0 } as Row;
      await page.evaluate(RECORDER);
      for (const g of GESTURES) {
        const dragged = g === 'drag' ? await page.evaluate(`(${NEAR_CENTRE})()`) : null;
        const b0 = await busy();
        const run = (await page.evaluate(`(${RUN})(${JSON.stringify(g)}, ${JSON.stringify(dragged)}, ${FRAMES})`)) as { mean: number; late: number; mounted: number; redrawn: number };
        row.frame[g] = run.mean;
        row.late[g] = run.late;
        row.work[g] = ((await busy()) - b0) / FRAMES;
        row.mounted[g] = run.mounted;
        row.redrawn[g] = run.redrawn;
      }
      row.heap = await heap();
      row.view = await runViewGestures(page, busy, doc, FRAMES);
      rows.push(row);
      console.error(`measured ${n} nodes`);
      await page.close();
    }
  } finally {
    await harness.close();
  }
  const base = rows.find((r) => r.n === 0) ?? rows[0];
  const f = (v: number) => v.toFixed(1).padStart(8);
  const x = (v: number, b: number) => `${(v / b).toFixed(1)}×`.padStart(7);
  const cell = (r: Row, g: Gesture) => `${f(r.frame[g])}${x(r.frame[g], base.frame[g])}${String(r.late[g]).padStart(5)}${f(r.work[g])}`;
  const mb = (bytes: number) => (bytes / 1048576).toFixed(1).padStart(8);
  console.log(`canvas frame times in ms (ratio to the empty canvas of this run), late frames of ${FRAMES} (over 25 ms), main-thread`);
  console.log('work per frame in ms, JavaScript heap in MB; goals: frames on time (the frame time cannot fall below the 16.7 ms refresh) at');
  console.log('every size, zoom work < 8 ms at 10,000 nodes; at 100,000 first render < 3000 ms and heap < 100 MB');
  console.log('   nodes   first render   pan: frame        late    work  zoom: frame        late    work  drag: frame        late    work    heap');
  for (const r of rows) {
    const name = r === base ? 'empty' : String(r.n);
    console.log(`${name.padStart(8)} ${f(r.first)}${x(r.first, base.first)} ${cell(r, 'pan')} ${cell(r, 'zoom')} ${cell(r, 'drag')}${mb(r.heap)}`);
  }
  console.log('SVG elements mounted / pictures redrawn by each gesture above');
  for (const r of rows) {
    const name = r === base ? 'empty' : String(r.n);
    console.log(`${name.padStart(8)}   ${GESTURES.map((g) => `${g}: ${r.mounted[g]} / ${r.redrawn[g]}`).join('   ')}`);
  }
  console.log('');
  printViewFigures(rows, base.view, FRAMES);
}

void main();
