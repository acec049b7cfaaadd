// The view gestures of the canvas benchmark that reach the zoomed-out canvas and real input: fit view
// (to its first and second frame), a pan at 20 % zoom, a held wheel out to 20 % and back, and a drag of a
// visible node through pointer input. Each reports what it mounted and redrew, so one that does nothing
// shows it.
import type { CDPSession, Page } from 'playwright-core';

export type ViewGesture = 'fit' | 'pan20' | 'wheel' | 'dragVisible';
export const VIEW_GESTURES: ViewGesture[] = ['fit', 'pan20', 'wheel', 'dragVisible'];

/** What one gesture did, from frames the page recorded while it ran. */
export interface Recorded {
  /** Animation frames recorded while the gesture ran. */
  frames: number;
  /** Mean gap between those frames, ms. */
  mean: number;
  /** Gaps over 25 ms: frames that came a refresh or more late. */
  late: number;
  /** The longest gap, ms. */
  worst: number;
  /** Elements added to the canvas's SVG picture. */
  mounted: number;
  /** Pictures drawn again: items moved or reshaped, the items' group at a new view, drawings on a canvas inside the SVG. */
  redrawn: number;
  /** Main-thread work per frame, ms. */
  work: number;
}

export interface FitFigures extends Recorded {
  /** ms from the fit to the end of the first and of the second frame after it. */
  first: number;
  second: number;
  /** Of the frames after the second, those over 25 ms apart. */
  lateAfter: number;
}

export type ViewFigures = { fit: FitFigures } & Record<Exclude<ViewGesture, 'fit'>, Recorded>;

// Page side, kept as source text so the script runner's helpers never reach the page. Records each
// animation frame's time, the elements the SVG gains and the redraws of its items' group.
export const RECORDER = `(() => {
  if (window.benchRec) return;
  const svg = document.querySelector('svg.canvas');
  let on = false, mounted = 0, redrawn = 0, draws0 = 0, stamps = [];
  new MutationObserver((list) => {
    if (!on) return;
    for (const m of list) for (const n of m.addedNodes) if (n.nodeType === 1) mounted += 1 + n.getElementsByTagName('*').length;
  }).observe(svg, { subtree: true, childList: true });
  // An item moved or reshaped, or the items' group drawn at a new view.
  new MutationObserver((list) => { if (on) redrawn += list.length; }).observe(svg, { subtree: true, attributes: true, attributeFilter: ['transform', 'd'] });
  const tick = () => {
    if (!on) return;
    stamps.push(performance.now());
    requestAnimationFrame(tick);
  };
  window.benchRec = {
    start() {
      mounted = 0; redrawn = 0; draws0 = window.bench.canvasDraws(); stamps = [performance.now()]; on = true;
      requestAnimationFrame(tick);
    },
    stop() {
      on = false;
      const gaps = stamps.slice(1).map((t, i) => t - stamps[i]);
      return {
        frames: gaps.length,
        mean: gaps.length ? (stamps[stamps.length - 1] - stamps[0]) / gaps.length : 0,
        late: gaps.filter((g) => g > 25).length,
        worst: Math.max(0, ...gaps),
        mounted,
        redrawn: redrawn + window.bench.canvasDraws() - draws0,
      };
    },
  };
})()`;

// The end of a frame: a message posted from its animation-frame callback runs once the frame is drawn.
const FRAME_END = `() => new Promise((ok) => requestAnimationFrame(() => {
  const c = new MessageChannel();
  c.port1.onmessage = () => ok(performance.now());
  c.port2.postMessage(0);
}))`;

const FIT = `async (frames) => {
  const frameEnd = ${FRAME_END};
  await frameEnd();
  window.benchRec.start();
  const t0 = performance.now();
  window.bench.fit();
  const first = (await frameEnd()) - t0;
  const second = (await frameEnd()) - t0;
  let at = t0 + second;
  let lateAfter = 0;
  for (let i = 0; i < frames; i++) {
    const t = await frameEnd();
    if (t - at > 25) lateAfter++;
    at = t;
  }
  return { first, second, lateAfter, ...window.benchRec.stop() };
}`;

const PAN = `async (frames) => {
  const frame = () => new Promise((ok) => requestAnimationFrame(ok));
  await frame();
  for (let i = 0; i < frames; i++) {
    window.bench.pan(-40, -20);
    await frame();
  }
  return window.benchRec.stop();
}`;

const sleep = (ms: number) => new Promise((ok) => setTimeout(ok, ms));
/** Long enough for the canvas to settle after a view change (its redraw at rest, windows mounted ahead). */
const SETTLE_MS = 600;
/** Wheel steps of 9 % from 100 % to 20 %. */
const WHEEL_STEPS = Math.ceil(Math.log(1 / 0.2) / Math.log(1.09));
const VIEWPORT = { w: 1440, h: 900 };

async function place(page: Page, x: number, y: number, z: number): Promise<void> {
  // Canvas point (x, y) at the top left of the viewport.
  await page.evaluate(`window.bench.setView(${JSON.stringify({ x: -x * z, y: -y * z, z })})`);
  await sleep(SETTLE_MS);
}

async function recorded(page: Page, busy: () => Promise<number>, gesture: () => Promise<unknown>): Promise<Recorded> {
  await page.evaluate(RECORDER);
  const b0 = await busy();
  await page.evaluate('window.benchRec.start()');
  await gesture();
  await sleep(50);
  const rec = (await page.evaluate('window.benchRec.stop()')) as Omit<Recorded, 'work'>;
  return { ...rec, work: ((await busy()) - b0) / Math.max(1, rec.frames) };
}

/** The id of the node whose centre is nearest the canvas point, or null in an empty diagram. */
function nodeNear(doc: Record<string, unknown>, x: number, y: number): { id: string; x: number; y: number } | null {
  let best: { id: string; x: number; y: number } | null = null;
  let bestD = Infinity;
  for (const [id, n] of Object.entries(doc.nodes as Record<string, { x: number; y: number }>)) {
    const d = (n.x + 75 - x) ** 2 + (n.y + 50 - y) ** 2;
    if (d < bestD) {
      bestD = d;
      best = { id, x: n.x, y: n.y };
    }
  }
  return best;
}

/**
 * Runs the view gestures on a loaded diagram, each from a placed and settled view: fit from 100 % at the
 * diagram's top left; a pan of 40 × 20 screen pixels a frame at 20 %; one wheel step a frame, out from
 * 100 % to 20 % and back, turning at each end; a node near the viewport's centre dragged 8 pixels a move
 * by mouse input at 100 %.
 */
export async function runViewGestures(page: Page, busy: () => Promise<number>, doc: Record<string, unknown>, frames: number): Promise<ViewFigures> {
  const cdp: CDPSession = await page.context().newCDPSession(page);
  try {
    await page.evaluate(RECORDER);
    await place(page, 0, 0, 1);
    const b0 = await busy();
    const fit = (await page.evaluate(`(${FIT})(${frames})`)) as Omit<FitFigures, 'work'>;
    const fitFigures = { ...fit, work: ((await busy()) - b0) / Math.max(1, fit.frames) };

    await place(page, 2000, 2000, 0.2);
    const pan20 = await recorded(page, busy, () => page.evaluate(`(${PAN})(${frames})`));

    await place(page, 3000, 2000, 1);
    const wheel = await recorded(page, busy, async () => {
      for (let i = 0; i < frames; i++) {
        const out = Math.floor(i / WHEEL_STEPS) % 2 === 0;
        await cdp.send('Input.dispatchMouseEvent', { type: 'mouseWheel', x: VIEWPORT.w / 2, y: VIEWPORT.h / 2, deltaX: 0, deltaY: out ? 100 : -100 });
      }
    });

    await place(page, 3000, 2000, 1);
    const near = nodeNear(doc, 3000 + VIEWPORT.w / 2, 2000 + VIEWPORT.h / 2);
    // The press lands on the node's body, or on empty canvas (a marquee) when there is none.
    const at = near ? { x: near.x + 75 - 3000, y: near.y + 50 - 2000 } : { x: VIEWPORT.w / 2, y: VIEWPORT.h / 2 };
    const mouse = (type: 'mouseMoved' | 'mousePressed' | 'mouseReleased', dx: number) =>
      cdp.send('Input.dispatchMouseEvent', { type, x: at.x + dx, y: at.y, button: 'left', buttons: type === 'mouseReleased' ? 0 : 1, clickCount: 1 });
    await cdp.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: at.x, y: at.y, button: 'none', buttons: 0 });
    await mouse('mousePressed', 0);
    await mouse('mouseMoved', 4);
    await sleep(100);
    const dragVisible = await recorded(page, busy, async () => {
      for (let i = 0; i < frames; i++) await mouse('mouseMoved', 8 * (1 + (i % 10)));
    });
    await mouse('mouseReleased', 8);
    return { fit: fitFigures, pan20, wheel, dragVisible };
  } finally {
    await cdp.detach();
  }
}

/** Prints the view gestures' table, each figure beside the empty canvas's (`base`) of the same run. */
export function printViewFigures(rows: { n: number; view: ViewFigures }[], base: ViewFigures, frames: number): void {
  const f = (v: number, w = 7) => v.toFixed(1).padStart(w);
  const i = (v: number, w = 6) => String(v).padStart(w);
  const x = (v: number, b: number) => `${(v / (b || 1)).toFixed(1)}×`.padStart(7);
  const rec = (r: Recorded, b: Recorded) => `${f(r.mean)}${x(r.mean, b.mean)}${i(r.late, 4)}/${String(r.frames).padEnd(3)}${f(r.worst)}${f(r.work)}${i(r.mounted, 7)}${i(r.redrawn, 5)}`;
  console.log(`view gestures, ${frames} steps each: frame gap in ms (ratio to the empty canvas), late frames (gaps over 25 ms) / frames, worst gap,`);
  console.log('main-thread work per frame in ms, SVG elements mounted, pictures redrawn (items moved or reshaped, the items group at');
  console.log('a new view, drawings on a canvas in the picture)');
  console.log('fit: ms to the end of the first and second frame after the view changes, late frames after the second;');
  console.log('goals: fit first < 100 ms and none late after; pan 20 % ≤ 1 late and work < 8 ms; wheel ≤ 2 late (10,000 and 100,000 nodes)');
  console.log('   nodes    fit: first  second  late  mount  redr    pan 20%: frame      late/frames worst   work  mount redr');
  for (const { n, view } of rows) {
    const name = view === base ? 'empty' : String(n);
    const ft = view.fit;
    console.log(`${name.padStart(8)} ${f(ft.first, 12)}${f(ft.second, 8)}${i(ft.lateAfter)}${i(ft.mounted, 7)}${i(ft.redrawn, 6)}    ${rec(view.pan20, base.pan20)}`);
  }
  console.log('   nodes  wheel: frame      late/frames worst   work  mount redr    drag (mouse): frame late/frames worst  work  mount redr');
  for (const { n, view } of rows) {
    const name = view === base ? 'empty' : String(n);
    console.log(`${name.padStart(8)} ${rec(view.wheel, base.wheel)}    ${rec(view.dragVisible, base.dragVisible)}`);
  }
}
