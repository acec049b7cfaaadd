// Traffic dots in headless Chromium: main-thread work per frame on a diagram of about 1,000 edges
// with every source at 30 requests per second (so every edge at the 14-dots-a-second cap), against
// the same diagram with the lab closed, measured over the same number of animation frames. The view
// is the canvas's initial one at 1440 × 900, which shows part of the diagram; dots outside it move
// but are not drawn.
import { generateDiagram } from '../canvas/generateDiagram';
import { openHarness } from '../canvas/harnessBrowser';
import { mainThreadMeter } from '../support/mainThread';

const FRAMES = 240;

const MEASURE = `async (frames) => {
  const frame = () => new Promise((ok) => requestAnimationFrame(ok));
  const t0 = performance.now();
  for (let i = 0; i < frames; i++) await frame();
  return { gap: (performance.now() - t0) / frames, dots: Number(document.querySelector('.token-layer')?.dataset.dots ?? 0), shown: Number(document.querySelector('.token-layer')?.dataset.shown ?? 0) };
}`;

async function main() {
  const doc = generateDiagram(700);
  const edges = Object.keys(doc.edges as object).length;
  const rates = Object.fromEntries(Object.keys(doc.nodes as object).map((id) => [id, 30]));
  const harness = await openHarness();
  const rows: { name: string; gap: number; work: number; dots: number; shown: number }[] = [];
  try {
    for (const lab of [false, true]) {
      const page = await harness.newPage();
      const busy = await mainThreadMeter(page);
      await page.evaluate(`window.bench.load(${JSON.stringify(doc)})`);
      if (lab) await page.evaluate(`window.bench.lab({ open: true, running: true, rates: ${JSON.stringify(rates)} })`);
      await page.waitForTimeout(1500); // every edge fills up to its steady number of dots
      const b0 = await busy();
      const r = (await page.evaluate(`(${MEASURE})(${FRAMES})`)) as { gap: number; dots: number; shown: number };
      rows.push({ name: lab ? 'dots on every edge' : 'lab closed (baseline)', gap: r.gap, work: ((await busy()) - b0) / FRAMES, dots: r.dots, shown: r.shown });
      await page.close();
    }
  } finally {
    await harness.close();
  }
  console.log(`traffic dots on ${edges} edges, each at the 14/s cap; ms per animation frame; goal: work < 8 ms`);
  console.log('                         frame gap   main-thread work   dots moved   in view (drawn)');
  for (const r of rows) {
    console.log(`${r.name.padEnd(24)}${r.gap.toFixed(1).padStart(10)}${r.work.toFixed(2).padStart(19)}${String(r.dots).padStart(13)}${String(r.shown).padStart(18)}`);
  }
  console.log(`work added by the dots: ${(rows[1].work - rows[0].work).toFixed(2)} ms per frame`);
}

void main();
