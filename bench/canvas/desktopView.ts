// View gestures in the desktop window (WebKitGTK) under Xvfb, the shell started by WebKitWebDriver with a
// generated document file and driven by real input (xdotool): fit view with F from 100 %, timed in the
// page from the key event's own time stamp to the end of the first and the second frame after it, with
// the late frames of the second after those; and a pan at 20 % with the middle button held, 40 × 20
// pixels a step, and a held wheel, one notch a refresh out from 100 % to 20 % and back (19 notches each
// way, turning at each end), each with its late frames and the program's CPU time per frame. Every size is set beside a
// one-node design in the same run; each gesture prints the SVG elements it mounted and the pictures it
// redrew, so one that does nothing shows it.
// Usage: bash scripts/build.sh && npx tsx bench/canvas/desktopView.ts [fit sizes=1000,10000,100000] [pan and wheel sizes=10000,100000]
// (VANTREL_SHELL=<path> measures another build of the shell)
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { stringifyDocument, type Document } from '@vantrel/document';
import { sleep, waitFor } from '../../desktop/e2e/support/processes';
import type { Desktop } from '../startup/desktopRun';
import { AFTER_FRAME, afterKey, cpuMs, idle, openFile, runDesktopBench, screenMap, xdotool, type Opened } from './desktopWindow';
import { generateDiagram } from './generateDiagram';
import { RECORDER, type Recorded } from './viewGestures';

const FIT = (process.argv[2] ?? '1000,10000,100000').split(',').filter(Boolean).map(Number);
const PAN = (process.argv[3] ?? '10000,100000').split(',').filter(Boolean).map(Number);
const FRAMES = 60;
/** One pan step a refresh, as a quick drag of the view moves. */
const STEP_S = '0.016';

// The recorder counts drawings on a canvas inside the diagram's SVG through the harness's counter;
// the product's page has none, so one is installed.
const COUNTER = `
  if (!window.bench) {
    let draws = 0;
    const clearRect = CanvasRenderingContext2D.prototype.clearRect;
    CanvasRenderingContext2D.prototype.clearRect = function (...args) {
      if (this.canvas.closest?.('svg.canvas')) draws++;
      return clearRect.apply(this, args);
    };
    window.bench = { canvasDraws: () => draws };
  }
  ${RECORDER};
  return true;`;

// Armed before the key: from the key event's time stamp to the end of the first and the second frame
// after it, then the late frames among the next ones.
const FIT_AFTER_KEY = `
  const frames = a[0];
  ${AFTER_FRAME}
  const frameEnd = () => new Promise((ok) => afterFrame(() => ok(performance.now())));
  return new Promise((done) => {
    window.addEventListener('keydown', async (e) => {
      const pressed = e.timeStamp;
      window.benchRec.start();
      const first = (await frameEnd()) - pressed;
      const second = (await frameEnd()) - pressed;
      let at = pressed + second;
      let lateAfter = 0;
      for (let i = 0; i < frames; i++) {
        const t = await frameEnd();
        if (t - at > 25) lateAfter++;
        at = t;
      }
      done({ first, second, lateAfter, zoom: document.querySelector('.zoom-pct').textContent, ...window.benchRec.stop() });
    }, { once: true, capture: true });
  });`;

interface Fit extends Omit<Recorded, 'work'> {
  first: number;
  second: number;
  lateAfter: number;
  zoom: string;
}

const zoomShown = (o: Opened) => o.shell.execute<string>("return document.querySelector('.zoom-pct').textContent");

/** 100 % by the zoom label, and nine steps out from there, which the zoom buttons settle at 20 %. */
async function zoomTo(o: Opened, pct: 100 | 20): Promise<void> {
  await o.shell.click('.zoom-pct');
  if (pct === 20) for (let k = 0; k < 9; k++) await o.shell.click('.zoom-controls button[title="zoom out"]');
  await waitFor(`${pct} %`, async () => ((await zoomShown(o)) === `${pct}%` ? true : undefined));
  await idle(o.pid);
  // The canvas has the keyboard, not a button the clicks left focused.
  await o.shell.execute('document.activeElement?.blur(); return true;');
}

async function fit(desktop: Desktop, o: Opened): Promise<Fit> {
  await zoomTo(o, 100);
  await o.shell.execute(COUNTER);
  return afterKey<Fit>(desktop, o, 'f', FIT_AFTER_KEY, FRAMES);
}

type Gesture = Omit<Recorded, 'work'> & { cpu: number };

/** The xdotool steps of a gesture from the canvas's middle (offset by dx, dy), recorded with the program's CPU time. */
async function gesture(desktop: Desktop, o: Opened, dx: number, dy: number, steps: string[], before: string[] = [], after: string[] = []): Promise<Gesture> {
  await o.shell.execute(COUNTER);
  const middle = await o.shell.execute<{ x: number; y: number }>(
    `const r = document.querySelector('svg.canvas').getBoundingClientRect(); return { x: r.x + r.width / 2 + ${dx}, y: r.y + r.height / 2 + ${dy} };`,
  );
  const [sx, sy] = (await screenMap(desktop, o.shell, o.win))(middle);
  await xdotool(desktop, 'mousemove', String(sx), String(sy), ...before);
  await o.shell.execute('window.benchRec.start(); return true;');
  const c0 = cpuMs(o.pid);
  await xdotool(desktop, ...steps);
  await sleep(50);
  const rec = await o.shell.execute<Omit<Recorded, 'work'>>('return window.benchRec.stop();');
  const cpu = (cpuMs(o.pid) - c0) / Math.max(1, rec.frames);
  if (after.length) await xdotool(desktop, ...after);
  return { ...rec, cpu };
}

/** A pan at 20 % by the middle button, FRAMES steps up and to the left. */
async function pan(desktop: Desktop, o: Opened): Promise<Gesture> {
  await zoomTo(o, 20);
  const steps = Array.from({ length: FRAMES }, () => ['mousemove_relative', '--', '-40', '-20', 'sleep', STEP_S]).flat();
  return gesture(desktop, o, 200, 150, steps, ['mousedown', '2'], ['mouseup', '2']);
}

/** Wheel notches from 100 % to 20 % (9 % a notch). */
const WHEEL_STEPS = Math.ceil(Math.log(1 / 0.2) / Math.log(1.09));

/** A held wheel at the canvas's middle: FRAMES notches, one a refresh, out to 20 % and back, turning at each end. */
async function wheel(desktop: Desktop, o: Opened): Promise<Gesture> {
  await zoomTo(o, 100);
  // Button 5 turns the wheel towards the user, which zooms out.
  const steps = Array.from({ length: FRAMES }, (_, i) => ['click', Math.floor(i / WHEEL_STEPS) % 2 === 0 ? '5' : '4', 'sleep', STEP_S]).flat();
  return gesture(desktop, o, 0, 0, steps);
}

const ms = (v: number) => `${v.toFixed(1)} ms`;
const drew = (r: { mounted: number; redrawn: number }) => `mounted ${r.mounted}, redrew ${r.redrawn}`;

runDesktopBench('desktop view gestures', async (desktop, folder) => {
  const sizes = [1, ...new Set([...FIT, ...PAN])].sort((a, b) => a - b);
  for (const n of sizes) {
    const file = join(folder, `view-${n}.vantrel`);
    const doc = n === 1 ? { ...generateDiagram(1), texts: undefined, boxes: undefined } : generateDiagram(n);
    await writeFile(file, stringifyDocument(doc as unknown as Document));
    const o = await openFile(desktop, file, n);
    try {
      await idle(o.pid);
      if (n === 1 || FIT.includes(n)) {
        const f = await fit(desktop, o);
        console.log(
          `fit at ${n} nodes (to ${f.zoom}): first frame ${ms(f.first)}, second ${ms(f.second)} after the key; ` +
            `${f.lateAfter} of the next ${FRAMES} frames late; ${drew(f)}`,
        );
      }
      if (n === 1 || PAN.includes(n)) {
        for (const [name, run] of [['pan at 20 %', pan], ['wheel 100 % → 20 % and back', wheel]] as const) {
          const p = await run(desktop, o);
          console.log(
            `${name}, ${n} nodes: ${p.frames} frames, mean ${ms(p.mean)}, ${p.late} late (gap over 25 ms), worst ${ms(p.worst)}; ` +
              `the program's CPU ${ms(p.cpu)} a frame; ${drew(p)}`,
          );
        }
      }
    } finally {
      await o.shell.close().catch(() => undefined);
    }
  }
});
