// Where a canvas frame's time goes beyond the page's script: for one diagram size and one gesture, beside
// the empty canvas in the same run, the time per frame of the main thread's frames and of its waits for
// the compositor to take a commit, of the raster workers, and of the display compositor drawing the
// layers (in software compositing a frame can come late on this last one while the main thread idles).
// Usage: npx tsx bench/canvas/threads.ts [nodes=10000] [pan|zoom|drag|pan20]
import type { CDPSession } from 'playwright-core';
import { generateDiagram } from './generateDiagram';
import { openHarness } from './harnessBrowser';

const FRAMES = 60;
const STEPS: Record<string, string> = {
  pan: `b.pan(-40, -20)`,
  zoom: `b.zoom(i % 2 ? 1.09 : 1 / 1.09)`,
  drag: `b.moveNode('n0', 8 * (i % 10), 0)`,
  // The sweep at 20 %, over the far picture.
  pan20: `b.pan(-40, -20)`,
};
/** Where each gesture starts, settled before the trace: the far picture's gestures at 20 %. */
const SETUP: Record<string, string> = {
  pan20: `b.setView({ x: -400, y: -400, z: 0.2 }); await frame(); await frame(); await new Promise((ok) => setTimeout(ok, 600));`,
};
const CATEGORIES = 'devtools.timeline,disabled-by-default-devtools.timeline,cc,viz,toplevel';

/** Trace events summed per frame: [label, thread name, event name]. */
const COLUMNS: [string, string, string][] = [
  ['main frame', 'CrRendererMain', 'ProxyMain::BeginMainFrame'],
  ['commit wait', 'CrRendererMain', 'LayerTreeHost::WaitForCommitCompletion'],
  ['raster', 'ThreadPoolForegroundWorker', 'RasterTask'],
  ['draw', 'VizCompositorThread', 'Display::DrawAndSwap'],
];

interface TraceEvent {
  ph: string;
  name: string;
  pid: number;
  tid: number;
  dur?: number;
  args?: { name?: string };
}

async function traced(cdp: CDPSession, run: () => Promise<unknown>): Promise<TraceEvent[]> {
  const events: TraceEvent[] = [];
  const collect = (d: { value: object[] }) => events.push(...(d.value as TraceEvent[]));
  cdp.on('Tracing.dataCollected', collect);
  const complete = new Promise((ok) => cdp.once('Tracing.tracingComplete', ok));
  await cdp.send('Tracing.start', { categories: CATEGORIES, transferMode: 'ReportEvents' });
  await run();
  await cdp.send('Tracing.end');
  await complete;
  cdp.off('Tracing.dataCollected', collect);
  return events;
}

function perFrame(events: TraceEvent[]): number[] {
  const threads = new Map<string, string>();
  for (const e of events) if (e.ph === 'M' && e.name === 'thread_name') threads.set(`${e.pid}:${e.tid}`, e.args?.name ?? '');
  return COLUMNS.map(([, thread, name]) => {
    let us = 0;
    for (const e of events) if (e.ph === 'X' && e.name === name && e.dur && threads.get(`${e.pid}:${e.tid}`) === thread) us += e.dur;
    return us / 1000 / FRAMES;
  });
}

async function main() {
  const n = Number(process.argv[2] ?? 10000);
  const mode = process.argv[3] ?? 'pan';
  if (!STEPS[mode]) throw new Error(`unknown gesture ${mode}; use pan, zoom, drag or pan20`);
  const harness = await openHarness();
  const rows: { name: string; frame: number; late: number; cols: number[] }[] = [];
  try {
    for (const size of [0, n]) {
      const page = await harness.newPage();
      const doc = size === 0 ? { ...generateDiagram(0), texts: undefined, boxes: undefined } : generateDiagram(size);
      await page.evaluate(
        `(async (doc) => { window.bench.load(doc); await new Promise((ok) => requestAnimationFrame(ok)); await new Promise((ok) => requestAnimationFrame(ok)); })(${JSON.stringify(doc)})`,
      );
      // The node of the drag is missing from the empty canvas, which then stands still.
      const step = size === 0 && mode === 'drag' ? 'b.pan(0)' : STEPS[mode];
      if (SETUP[mode]) await page.evaluate(`(async () => { const b = window.bench; const frame = () => new Promise((ok) => requestAnimationFrame(ok)); ${SETUP[mode]} })()`);
      const cdp = await page.context().newCDPSession(page);
      let run = { mean: 0, late: 0 };
      const events = await traced(cdp, async () => {
        run = (await page.evaluate(
          `(async () => { const b = window.bench; const frame = () => new Promise((ok) => requestAnimationFrame(ok)); await frame(); const t0 = performance.now(); let at = t0; let late = 0; for (let i = 0; i < ${FRAMES}; i++) { ${step}; await frame(); const now = performance.now(); if (now - at > 25) late++; at = now; } return { mean: (performance.now() - t0) / ${FRAMES}, late }; })()`,
        )) as { mean: number; late: number };
      });
      rows.push({ name: size === 0 ? 'empty' : String(size), frame: run.mean, late: run.late, cols: perFrame(events) });
      await page.close();
    }
  } finally {
    await harness.close();
  }
  const f = (v: number) => v.toFixed(1).padStart(12);
  console.log(`${mode}: ms per frame of ${FRAMES} (late: gaps over 25 ms); raster is summed over the worker threads`);
  console.log(`   nodes       frame  late${COLUMNS.map(([label]) => label.padStart(12)).join('')}`);
  for (const r of rows) console.log(`${r.name.padStart(8)}${f(r.frame)}${String(r.late).padStart(6)}${r.cols.map(f).join('')}`);
}

void main();
