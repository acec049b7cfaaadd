// Where a canvas frame's time goes, for one diagram size and one gesture: main-thread task, script,
// layout and style time per frame from Chromium's metrics, and the functions with the most self time.
// Usage: npx tsx bench/canvas/profile.ts [nodes=5000] [drag|pan|sweep|zoom|fit|pan20|wheel] [--css "<extra stylesheet>"] [--edited]
// --edited moves a node before the gesture, so the gesture reads the maps an edit makes, not the loaded ones.
import { generateDiagram } from './generateDiagram';
import { openHarness } from './harnessBrowser';
import { selfTimes, type CpuProfile } from '../support/cpuProfile';

const FRAMES = 30;
const STEPS: Record<string, string> = {
  drag: `b.moveNode('n0', 8 * (i % 10), 0)`,
  pan: `b.pan(i % 2 ? 7 : -7)`,
  // A steady pan that leaves the view window every few frames, so new items mount.
  sweep: `b.pan(-40, -20)`,
  zoom: `b.zoom(i % 2 ? 1.09 : 1 / 1.09)`,
  // Fit view from 100 % at the diagram's top left, profiled to the end of the second frame after it.
  fit: `b.fit(); await frame()`,
  // The sweep at 20 %, where the far picture is drawn.
  pan20: `b.pan(-40, -20)`,
  // One 9 % zoom step a frame about the same point, out from 100 % to 20 % and back, as a held wheel.
  wheel: `b.zoom(Math.floor(i / 19) % 2 === 0 ? 1 / 1.09 : 1.09)`,
};
const COUNT: Record<string, number> = { fit: 1, wheel: 60 };
const SETUP: Record<string, string> = {
  fit: `b.setView({ x: 0, y: 0, z: 1 }); await frame(); await frame(); await new Promise((ok) => setTimeout(ok, 500));`,
  pan20: `b.setView({ x: 0, y: 0, z: 0.2 }); await frame(); await frame(); await new Promise((ok) => setTimeout(ok, 500));`,
  wheel: `b.setView({ x: -3000, y: -2000, z: 1 }); await frame(); await frame(); await new Promise((ok) => setTimeout(ok, 500));`,
};

async function main() {
  const n = Number(process.argv[2] ?? 5000);
  const mode = process.argv[3] ?? 'drag';
  const cssAt = process.argv.indexOf('--css');
  const extraCss = cssAt > 0 ? process.argv[cssAt + 1] : undefined;
  const edited = process.argv.includes('--edited');
  if (!STEPS[mode]) throw new Error(`unknown gesture ${mode}; use drag, pan, sweep, zoom, fit, pan20 or wheel`);
  const frames = COUNT[mode] ?? FRAMES;
  // Readable names in the profile.
  const harness = await openHarness({ minify: false });
  try {
    const page = await harness.newPage();
    if (extraCss) await page.addStyleTag({ content: extraCss });
    const first = await page.evaluate(
      `(async (doc) => { const t0 = performance.now(); window.bench.load(doc); await new Promise((ok) => requestAnimationFrame(ok)); await new Promise((ok) => requestAnimationFrame(ok)); return performance.now() - t0; })(${JSON.stringify(generateDiagram(n))})`,
    );
    const elements = await page.evaluate('document.querySelectorAll("svg.canvas *").length');
    console.log(`${n} nodes: first render ${Number(first).toFixed(1)} ms, ${elements} SVG elements mounted`);

    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const metrics = async () => {
      const { metrics: list } = (await cdp.send('Performance.getMetrics')) as { metrics: { name: string; value: number }[] };
      return Object.fromEntries(list.map((m) => [m.name, m.value]));
    };
    if (SETUP[mode]) await page.evaluate(`(async () => { const b = window.bench; const frame = () => new Promise((ok) => requestAnimationFrame(ok)); ${SETUP[mode]} })()`);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.start');
    const m0 = await metrics();
    const perFrame = await page.evaluate(
      `(async () => { const b = window.bench; const frame = () => new Promise((ok) => requestAnimationFrame(ok)); ${edited ? "b.moveNode('n0', 4, 4); await frame(); " : ''}await frame(); const t0 = performance.now(); for (let i = 0; i < ${frames}; i++) { ${STEPS[mode]}; await frame(); } return (performance.now() - t0) / ${frames}; })()`,
    );
    const m1 = await metrics();
    const { profile } = (await cdp.send('Profiler.stop')) as { profile: CpuProfile };
    console.log(`${mode}: ${Number(perFrame).toFixed(1)} ms per frame`);
    for (const k of ['TaskDuration', 'ScriptDuration', 'LayoutDuration', 'RecalcStyleDuration']) {
      console.log(`  ${k.padEnd(20)} ${(((m1[k] - m0[k]) * 1000) / frames).toFixed(2)} ms per frame`);
    }
    console.log('self time per frame ("(program)" is the browser\'s own work: paint, raster, compositing):');
    for (const [k, us] of selfTimes(profile).slice(0, 20)) console.log(`  ${(us / 1000 / frames).toFixed(2).padStart(7)} ms  ${k}`);
  } finally {
    await harness.close();
  }
}

void main();
