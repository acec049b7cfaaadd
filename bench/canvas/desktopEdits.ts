// Large edits in the desktop window (WebKitGTK) under Xvfb, the shell started by WebKitWebDriver with a
// generated document file and driven by real keys (xdotool): delete of one selected node at 5,000 and
// 100,000 nodes, timed in the page from the key event's own time stamp to the end of the frame that no
// longer holds the node, beside a key that changes nothing (Shift); then select all, copy and paste of
// 10,000 nodes: the time until the program is idle again, and its memory (PSS of all its processes)
// afterwards against the program with the 20,000-node result opened from a file.
// Usage: bash scripts/build.sh && npx tsx bench/canvas/desktopEdits.ts [delete sizes=5000,100000] [paste size=10000]
// (VANTREL_SHELL=<path> measures another build of the shell)
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { parseDocument, stringifyDocument, type Document } from '@vantrel/document';
import { pressKeys } from '../../desktop/e2e/support/keys';
import { sleep, waitFor } from '../../desktop/e2e/support/processes';
import { useDoc } from '../../web/src/store/useDoc';
import type { Desktop } from '../startup/desktopRun';
import { AFTER_FRAME, afterKey, idle, openFile, pssMiB, runDesktopBench, screenMap, xdotool, type Opened } from './desktopWindow';
import { generateDiagram } from './generateDiagram';

const DELETE = (process.argv[2] ?? '5000,100000').split(',').filter(Boolean).map(Number);
// An empty paste size skips the paste.
const PASTE = Number(process.argv[3] ?? 10000);

// Page side: the end of the first frame after the next key press that no longer holds the selected
// node's element (with \`removes\`; else the first frame after the key), how many frames that took, and
// when the key's own task ended and the first frame began.
const ARM = `
  ${AFTER_FRAME}
  const removes = a[0];
  const target = document.querySelector('svg.canvas g.node-selected');
  return new Promise((done) => {
    window.addEventListener('keydown', (e) => {
      const pressed = e.timeStamp;
      // The key's own task (the app's handler and the render it makes) ends before this timer runs.
      let script = 0;
      let firstFrame = 0;
      setTimeout(() => { script = performance.now() - pressed; }, 0);
      let frames = 0;
      const next = () => {
        requestAnimationFrame(() => {
          if (frames === 0) firstFrame = performance.now() - pressed;
        });
        afterFrame(() => {
          frames++;
          const gone = target !== null && !target.isConnected;
          if (removes && !gone && performance.now() - pressed < 120000) return next();
          done({ shown: performance.now() - pressed, gone, frames, script, firstFrame });
        });
      };
      next();
    }, { once: true, capture: true });
  });`;

/**
 * Clicks a node with the real pointer at 100 %, where nodes are views of their own (WebDriver takes SVG
 * groups for not interactable).
 */
async function clickNode(desktop: Desktop, { shell, win }: Opened): Promise<void> {
  await shell.click('.zoom-pct');
  await waitFor('node views', () => shell.execute<boolean>("return document.querySelectorAll('svg.canvas g.node').length > 0 || undefined"));
  const toScreen = await screenMap(desktop, shell, win);
  // The first node whose middle the pointer would reach: not under the top bar or a panel.
  const box = await shell.execute<{ x: number; y: number }>(`
    // The far picture's style samples carry the views' classes too, without their shapes.
    for (const g of document.querySelectorAll('svg.canvas g.node')) {
      const rect = g.querySelector('rect');
      if (!rect) continue;
      const r = rect.getBoundingClientRect();
      const p = { x: r.x + r.width / 2, y: r.y + r.height / 2 };
      if (document.elementFromPoint(p.x, p.y)?.closest('g.node') === g) return p;
    }
    throw new Error('no node in reach');`);
  await xdotool(desktop, 'mousemove', ...toScreen(box).map(String));
  await xdotool(desktop, 'click', '1');
  await waitFor('the node selected', () => shell.execute<boolean>("return document.querySelectorAll('svg.canvas g.node-selected').length === 1 || undefined"));
  // The inspector may have taken the focus into a field, where Delete edits text.
  await shell.execute('document.activeElement?.blur(); return true;');
}

interface Shown {
  shown: number;
  gone: boolean;
  frames: number;
  /** From the key to the end of its own task, in ms. */
  script: number;
  /** From the key to the first frame's animation-frame callbacks, in ms. */
  firstFrame: number;
}

const parts = (s: Shown) => `(its task ended at ${s.script.toFixed(0)} ms, the frame began at ${s.firstFrame.toFixed(0)} ms)`;

runDesktopBench('desktop edits', async (desktop, folder) => {
  for (const n of DELETE) {
    const file = join(folder, `delete-${n}.vantrel`);
    await writeFile(file, stringifyDocument(generateDiagram(n) as unknown as Document));
    const opened = await openFile(desktop, file, n);
    try {
      await idle(opened.pid);
      await clickNode(desktop, opened);
      await sleep(500);
      const none = await afterKey<Shown>(desktop, opened, 'shift', ARM, false);
      // Escape clears the selection alone: the inspector's switch to the document sheet a delete makes too.
      const cleared = await afterKey<Shown>(desktop, opened, 'Escape', ARM, false);
      await idle(opened.pid);
      await clickNode(desktop, opened);
      await sleep(500);
      const removed = await afterKey<Shown>(desktop, opened, 'Delete', ARM, true);
      console.log(`delete at ${n} nodes: shown ${removed.shown.toFixed(1)} ms after the key, in frame ${removed.frames} after it${removed.gone ? '' : ' (NOT REMOVED)'} ${parts(removed)}` +
        ` vs ${none.shown.toFixed(1)} ms to the first frame after a key that changes nothing, ${cleared.shown.toFixed(1)} ms after Escape, which only clears the selection ${parts(cleared)}`);
    } finally {
      await opened.shell.close().catch(() => undefined);
    }
  }

  if (!PASTE) return;
  const source = generateDiagram(PASTE) as unknown as Document;
  const file = join(folder, `paste-${PASTE}.vantrel`);
  await writeFile(file, stringifyDocument(source));
  // The result of the same paste, made by the store, as a file of its own.
  useDoc.getState().replaceDoc(parseDocument(stringifyDocument(source)));
  useDoc.getState().selectAll();
  useDoc.getState().pasteClipboard(useDoc.getState().buildClipboard()!, undefined, 1);
  const resultFile = join(folder, `result-${2 * PASTE}.vantrel`);
  await writeFile(resultFile, stringifyDocument(useDoc.getState().doc));

  const opened = await openFile(desktop, resultFile, 2 * PASTE);
  await idle(opened.pid);
  await sleep(5000);
  const resultPss = pssMiB(opened.pid);
  await opened.shell.close().catch(() => undefined);

  const { shell, win, pid } = await openFile(desktop, file, PASTE);
  try {
    await idle(pid);
    const before = pssMiB(pid);
    const mounted = () => shell.execute<number>("return document.querySelectorAll('svg.canvas g.node').length");
    const mountedBefore = await mounted();
    await pressKeys(desktop.session, win, 'Escape', 'ctrl+a', 'ctrl+c', 'ctrl+v');
    const took = await idle(pid);
    const mountedAfter = await mounted();
    await sleep(5000);
    const after = pssMiB(pid);
    console.log(`select all, copy, paste of ${PASTE} nodes: idle again after ${(took / 1000).toFixed(1)} s; PSS ${before.toFixed(0)} MiB before, ${after.toFixed(0)} MiB after` +
      ` vs ${resultPss.toFixed(0)} MiB with the ${2 * PASTE}-node result opened from a file: ${(after / resultPss).toFixed(2)}× (goal ≤ 2×);` +
      ` nodes mounted ${mountedBefore} before, ${mountedAfter} after`);
  } finally {
    await shell.close().catch(() => undefined);
  }
});
