// Where opening a large document's time goes in headless Chromium: a generated design imported with
// File ▸ Open .vantrel…, timed until its node count shows and nodes are in sight, with the functions of
// most self time over the whole open and the longest main-thread tasks, beside an empty document's import.
// Usage: npm run build && npx tsx bench/open/profile.ts [nodes=100000] [--dist <folder built without minifying>] [--wait <seconds, 900>]
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { stringifyDocument } from '@vantrel/document';
import { generateDocument } from '../document/generateDocument';
import { editorUrl } from '../../web/e2e/support/canvasPage';
import { DIST } from '../../stand-ins/site/server';
import { startWholePage } from './wholePage';
import { busyStretches, selfTimes, totalTimes, type CpuProfile } from '../support/cpuProfile';

async function main() {
  const n = Number(process.argv[2] ?? 100000);
  const distAt = process.argv.indexOf('--dist');
  const root = distAt > 0 ? process.argv[distAt + 1] : DIST;
  const waitAt = process.argv.indexOf('--wait');
  const waitSeconds = waitAt > 0 ? Number(process.argv[waitAt + 1]) : 900;
  const dir = await mkdtemp(join(tmpdir(), 'vantrel-bench-open-'));
  const { server, browser, close } = await startWholePage(root);
  try {
    for (const size of [1, n]) {
      const file = join(dir, `design-${size}.vantrel`);
      await writeFile(file, stringifyDocument(generateDocument(size)));
      const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
      await page.goto(editorUrl(server.url) + '/');
      await page.waitForSelector('svg.canvas');
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Performance.enable');
      const metrics = async () => {
        const { metrics: list } = (await cdp.send('Performance.getMetrics')) as { metrics: { name: string; value: number }[] };
        return Object.fromEntries(list.map((m) => [m.name, m.value]));
      };
      // Long tasks as the page sees them, so the longest stall shows beside the total.
      await page.evaluate(() => {
        (window as unknown as { longTasks: number[] }).longTasks = [];
        new PerformanceObserver((l) => l.getEntries().forEach((e) => (window as unknown as { longTasks: number[] }).longTasks.push(e.duration))).observe({ type: 'longtask' });
      });
      await cdp.send('Profiler.enable');
      await cdp.send('Profiler.setSamplingInterval', { interval: 1000 });
      await cdp.send('Profiler.start');
      const m0 = await metrics();
      const t0 = Date.now();
      await page.locator('input[type=file]').setInputFiles(file);
      // A design not drawn within the time allowed still shows where the time went so far.
      const drawn = await page.waitForFunction(
        (size) => {
          if (!document.querySelector('.chip-counts')?.textContent?.startsWith(`${size} node`)) return false;
          // Nodes drawn: node elements, or the far view's picture at the fit of a large design.
          return size < 2 || document.querySelector('.node, .far-view canvas') !== null;
        },
        size,
        { timeout: waitSeconds * 1000, polling: 100 },
      ).then(() => true, () => false);
      const open = Date.now() - t0;
      if (!drawn) {
        // The page is still busy: only the profiler, which interrupts its script, answers.
        const { profile } = (await cdp.send('Profiler.stop')) as { profile: CpuProfile };
        console.log(`${size} nodes: not drawn within ${(open / 1000).toFixed(1)} s`);
        printProfile(profile);
        break;
      }
      // The page answers again: a frame after the open.
      const responsive = await page.evaluate(() => new Promise<number>((ok) => { const t = performance.now(); requestAnimationFrame(() => ok(performance.now() - t)); }));
      const m1 = await metrics();
      const { profile } = (await cdp.send('Profiler.stop')) as { profile: CpuProfile };
      const longTasks = await page.evaluate(() => (window as unknown as { longTasks: number[] }).longTasks.sort((a, b) => b - a));
      console.log(`${size} nodes: open ${(open / 1000).toFixed(1)} s (then a frame in ${responsive.toFixed(0)} ms), JS heap ${(m1.JSHeapUsedSize / 2 ** 20).toFixed(0)} MB, ${await page.evaluate(() => document.querySelectorAll('*').length)} elements`);
      for (const k of ['TaskDuration', 'ScriptDuration', 'LayoutDuration', 'RecalcStyleDuration']) console.log(`  ${k.padEnd(20)} ${(m1[k] - m0[k]).toFixed(2)} s`);
      console.log(`  longest tasks: ${longTasks.slice(0, 6).map((d) => `${(d / 1000).toFixed(2)} s`).join(', ') || 'none'}`);
      if (size > 1) printProfile(profile);
      await page.close();
    }
  } finally {
    await close();
    await rm(dir, { recursive: true, force: true });
  }
}

function printProfile(profile: CpuProfile): void {
  console.log('  self time:');
  for (const [k, us] of selfTimes(profile).slice(0, 25)) console.log(`  ${(us / 1e6).toFixed(2).padStart(7)} s  ${k}`);
  // Time under each named function of the page's own code (a component's render, an action), so a
  // part of the app that stalls the open shows even when its cost is spread over many callees.
  const pageOwn = (f: CpuProfile['nodes'][number]['callFrame']) => f.url.includes('/assets/') && f.functionName.length >= 4;
  const own = totalTimes(profile, pageOwn);
  console.log("  total time under the page's functions:");
  for (const [k, us] of own.slice(0, 40)) console.log(`  ${(us / 1e6).toFixed(2).padStart(7)} s  ${k}`);
  // What the long stretches of work were: the page's functions under each, from the profile alone.
  console.log('  longest stretches of work between idle samples:');
  for (const span of busyStretches(profile, pageOwn, 200_000).sort((a, b) => b.us - a.us).slice(0, 6)) {
    console.log(`  ${(span.us / 1e6).toFixed(2).padStart(7)} s: ${span.under.slice(0, 8).map(([k, us]) => `${k.split(' ')[0]} ${(us / 1e6).toFixed(2)}`).join(', ')}`);
  }
}

void main();
