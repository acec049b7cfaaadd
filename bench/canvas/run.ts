// Canvas frame times in headless Chromium: time to first render, then panning, zooming and dragging
// one node, each as 60 changes with one animation frame apiece; an empty canvas is the baseline.
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { build } from 'vite';
import react from '@vitejs/plugin-react';
import { chromium } from 'playwright-core';
import { serveDist } from '../../web/e2e/support/staticServer';
import { generateDiagram } from './generateDiagram';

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
  const out = await mkdtemp(join(tmpdir(), 'vantrel-bench-canvas-'));
  process.env.NODE_ENV = 'production';
  await build({
    configFile: false,
    mode: 'production',
    logLevel: 'silent',
    plugins: [react()],
    build: {
      outDir: out,
      lib: { entry: join(__dirname, 'harness.tsx'), formats: ['es'], fileName: () => 'harness.js', cssFileName: 'harness' },
      rollupOptions: { output: { chunkFileNames: '[name]-[hash].js' } },
    },
    define: { 'process.env.NODE_ENV': '"production"' },
  });
  await writeFile(
    join(out, 'index.html'),
    '<!doctype html><html><head><link rel="stylesheet" href="/harness.css"></head><body><div id="root"></div><script type="module" src="/harness.js"></script></body></html>',
  );
  const server = await serveDist(out);
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
  const rows: Row[] = [];
  try {
    for (const n of SIZES) {
      const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
      await page.goto(server.url + '/');
      await page.waitForSelector('svg.canvas');
      const doc = n === 0 ? { ...generateDiagram(0), texts: undefined, boxes: undefined } : generateDiagram(n);
      const r = (await page.evaluate(`(${MEASURE})(${JSON.stringify(doc)}, ${FRAMES})`)) as Omit<Row, 'n'>;
      rows.push({ n, ...r });
      console.error(`measured ${n} nodes`);
      await page.close();
    }
  } finally {
    await browser.close();
    await server.close();
    await rm(out, { recursive: true, force: true });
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
