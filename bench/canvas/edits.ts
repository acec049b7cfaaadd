// Large edits on the canvas in headless Chromium, each as the keyboard makes it (one task per key):
// select all, copy and paste of a whole diagram, then its undo and redo; delete of one visible node; the first move after a
// document opens. For every step: the time of the store call, the time to the end of the frame that
// shows it (a paste's items are mounted a few frames after its call), the longest task, whether a frame came late, and what it mounted, unmounted and redrew
// (top-level items of the canvas, counted by a mutation observer), so a step that changes nothing on
// screen shows it. Baselines from the same run: a frame with no change, a later move, and, for the
// paste, the pasted result opened as a document of its own (its first render and heap).
// Usage: npx tsx bench/canvas/edits.ts [paste=10000] [delete=5000,100000] [move=100000] [--profile]
// --profile builds the page without minifying and prints, for each step, the functions of most self time
// and the page's functions by the time under them, from the call to its painted frame.
import type { CDPSession, Page } from 'playwright-core';
import { generateDiagram } from './generateDiagram';
import { loadDiagram, openHarness, type HarnessBrowser } from './harnessBrowser';
import { jsHeapMeter } from '../support/jsHeap';
import { selfTimes, totalTimes, type CpuProfile } from '../support/cpuProfile';

const PROFILE = process.argv.includes('--profile');
const args = process.argv.slice(2).filter((a) => !a.startsWith('--'));
const sizes = (i: number, fallback: string) => (args[i] ?? fallback).split(',').filter(Boolean).map(Number);
const PASTE = sizes(0, '10000');
const DELETE = sizes(1, '5000,100000');
const MOVE = sizes(2, '100000');

interface Step {
  /** The synchronous store call, in ms. */
  call: number;
  /** From the call to the end of the frame that shows its result, in ms. */
  shown: number;
  /** Frames from the call to that one, itself counted. */
  frames: number;
  /** The longest task from the call to that frame (Chromium reports tasks over 50 ms; 0 when none was). */
  longest: number;
  /** A gap between frames, from the one before the call to the one that shows it, exceeded 25 ms. */
  late: boolean;
  mounted: number;
  unmounted: number;
  redrawn: number;
}

// Page-side instruments, kept as source text so the script runner's helpers never reach the page.
const INSTRUMENT = `(() => {
  const svg = document.querySelector('svg.canvas');
  const group = () => svg.querySelector('g.canvas-view');
  let log = { added: new Set(), removed: new Set(), redrawn: new Set() };
  const itemOf = (node) => {
    const g = group();
    let n = node;
    while (n && n.parentNode !== g) n = n.parentNode;
    return n;
  };
  new MutationObserver((records) => {
    const g = group();
    for (const r of records) {
      if (r.target === g && r.type === 'childList') {
        for (const n of r.addedNodes) log.added.add(n);
        for (const n of r.removedNodes) log.removed.add(n);
      } else {
        const item = itemOf(r.target);
        if (item) log.redrawn.add(item);
      }
    }
  }).observe(svg, { subtree: true, childList: true, attributes: true, characterData: true });
  const tasks = [];
  new PerformanceObserver((list) => { for (const e of list.getEntries()) tasks.push(e); }).observe({ type: 'longtask', buffered: false });
  const frame = () => new Promise((ok) => requestAnimationFrame(ok));
  // The end of a frame: a message posted from its animation-frame callback runs after the frame is drawn.
  const frameEnd = () => new Promise((ok) => requestAnimationFrame(() => { const c = new MessageChannel(); c.port1.onmessage = () => ok(performance.now()); c.port2.postMessage(0); }));
  // A step whose items are mounted after the frame that follows it (a paste's items are placed in the
  // culling index in short tasks first) is measured to the frame that mounts them.
  window.measureStep = async (source, untilMounted) => {
    const step = new Function('b', source);
    await frame();
    const before = await frameEnd();
    // A task of its own, as a key press is.
    await new Promise((ok) => setTimeout(ok, 0));
    log = { added: new Set(), removed: new Set(), redrawn: new Set() };
    tasks.length = 0;
    const t0 = performance.now();
    step(window.bench);
    const call = performance.now() - t0;
    let shown = await frameEnd();
    let frames = 1;
    let gap = shown - before;
    while (untilMounted && log.added.size === 0 && frames < 600) {
      const next = await frameEnd();
      gap = Math.max(gap, next - shown);
      shown = next;
      frames++;
    }
    await new Promise((ok) => setTimeout(ok, 0));
    const moved = [...log.added].filter((n) => log.removed.has(n)).length;
    return {
      call,
      shown: shown - t0,
      frames,
      longest: Math.max(0, ...tasks.filter((t) => t.startTime + t.duration >= t0 && t.startTime <= shown).map((t) => t.duration)),
      late: gap > 25,
      mounted: log.added.size - moved,
      unmounted: log.removed.size - moved,
      redrawn: [...log.redrawn].filter((n) => !log.added.has(n)).length,
    };
  };
})()`;

async function openWith(harness: HarnessBrowser, doc: unknown): Promise<{ page: Page; ready: number; heap: () => Promise<number> }> {
  const page = await harness.newPage();
  const heap = await jsHeapMeter(page);
  const ready = await loadDiagram(page, doc);
  await page.evaluate(INSTRUMENT);
  return { page, ready, heap };
}

const profilers = new WeakMap<Page, CDPSession>();

async function step(page: Page, source: string, untilMounted = false): Promise<Step> {
  const measure = `window.measureStep(${JSON.stringify(source)}, ${untilMounted})`;
  if (!PROFILE || !source) return page.evaluate(measure) as Promise<Step>;
  let cdp = profilers.get(page);
  if (!cdp) {
    cdp = await page.context().newCDPSession(page);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    profilers.set(page, cdp);
  }
  await cdp.send('Profiler.start');
  const s = (await page.evaluate(measure)) as Step;
  const { profile } = (await cdp.send('Profiler.stop')) as { profile: CpuProfile };
  const top = (list: [string, number][]) => list.slice(0, 15).map(([k, us]) => `      ${(us / 1000).toFixed(1).padStart(7)} ms  ${k}`).join('\n');
  console.log(`    ${source}: self time\n${top(selfTimes(profile).filter(([k]) => !k.startsWith('(idle)')))}`);
  console.log(`    under the page's functions\n${top(totalTimes(profile, (f) => f.url.startsWith('http') && f.functionName.length >= 3))}`);
  return s;
}

const ms = (v: number) => `${v.toFixed(1)} ms`;
const mb = (bytes: number) => `${(bytes / 1048576).toFixed(1)} MB`;
function line(name: string, s: Step): string {
  return `  ${name.padEnd(26)} call ${ms(s.call).padStart(10)}  shown ${ms(s.shown).padStart(10)} (frame ${String(s.frames).padStart(2)})  longest task ${ms(s.longest).padStart(9)}` +
    `${s.late ? '  LATE' : '      '}  mounted ${String(s.mounted).padStart(5)}  unmounted ${String(s.unmounted).padStart(5)}  redrew ${String(s.redrawn).padStart(5)}`;
}

async function paste(harness: HarnessBrowser, n: number): Promise<void> {
  const { page, ready, heap } = await openWith(harness, generateDiagram(n));
  console.log(`paste of ${n} nodes (opened in ${ms(ready)})`);
  const idle = await step(page, '');
  console.log(line('a frame with no change', idle));
  const steps: [string, Step][] = [];
  for (const [name, source] of [['select all', 'b.selectAll()'], ['copy', 'b.copy()'], ['paste', 'b.paste()']]) {
    const s = await step(page, source, name === 'paste');
    steps.push([name, s]);
    console.log(line(name, s));
  }
  const counts = (await page.evaluate('window.bench.counts()')) as { nodes: number; edges: number; past: number };
  const heapAfter = await heap();
  const result = await page.evaluate('JSON.stringify(window.bench.docNow())');
  // The paste taken back and made again, as the keyboard's undo and redo do.
  for (const [name, source] of [['undo of the paste', 'b.undo()'], ['redo of the paste', 'b.redo()']]) console.log(line(name, await step(page, source, name.startsWith('redo'))));
  await page.close();
  const opened = await openWith(harness, JSON.parse(result as string));
  const heapOpened = await opened.heap();
  await opened.page.close();
  const total = steps.reduce((t, [, s]) => t + s.shown, 0);
  const longest = Math.max(...steps.map(([, s]) => s.longest));
  console.log(`  in all ${ms(total)} (goal under 1 s), longest task ${ms(longest)} (goal ≤ 100 ms); the result: ${counts.nodes} nodes, ${counts.edges} edges, ${counts.past} undo step(s)`);
  console.log(`  heap after the paste ${mb(heapAfter)} vs the result opened as a document ${mb(heapOpened)}: ${(heapAfter / heapOpened).toFixed(2)}× (goal ≤ 2×); that one opened in ${ms(opened.ready)}`);
}

async function remove(harness: HarnessBrowser, n: number): Promise<void> {
  const { page, ready } = await openWith(harness, generateDiagram(n));
  console.log(`delete of one node on ${n} nodes (opened in ${ms(ready)})`);
  console.log(line('a frame with no change', await step(page, '')));
  // n0 is at the view's top left, mounted, with edges to its right and below.
  console.log(line('delete n0', await step(page, "b.remove('n0')")));
  console.log(line('delete n1', await step(page, "b.remove('n1')")));
  await page.close();
}

async function firstMove(harness: HarnessBrowser, n: number): Promise<void> {
  const { page, ready } = await openWith(harness, generateDiagram(n));
  console.log(`moves on ${n} nodes (opened in ${ms(ready)})`);
  console.log(line('a frame with no change', await step(page, '')));
  console.log(line('the first move after opening', await step(page, "b.moveNode('n1', 248, 8)")));
  const later: Step[] = [];
  for (let i = 0; i < 10; i++) later.push(await step(page, `b.moveNode('n1', ${256 + 8 * i}, 8)`));
  later.sort((a, b) => a.call - b.call);
  console.log(line('a later move (median of 10)', later[5]));
  await page.close();
}

async function main() {
  const harness = await openHarness({ minify: !PROFILE });
  try {
    for (const n of PASTE) await paste(harness, n);
    for (const n of DELETE) await remove(harness, n);
    for (const n of MOVE) await firstMove(harness, n);
  } finally {
    await harness.close();
  }
}

void main();
