// Where the time of a delete goes in the whole page (top bar, inspector, canvas) in headless Chromium: a
// generated diagram imported with File ▸ Open .vantrel…, one node clicked and the Delete key pressed, from
// the key to the end of the first frame without the node, with the longest tasks, the functions of most
// self time and the page's functions by the time under them; beside a key that changes nothing (Shift).
// Usage: (cd web && npx vite build --minify false --outDir /tmp/dist-plain) &&
//   npx tsx bench/open/deleteProfile.ts [sizes=5000,100000] --dist /tmp/dist-plain
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { stringifyDocument, type Document } from '@vantrel/document';
import { generateDiagram } from '../canvas/generateDiagram';
import { editorUrl } from '../../web/e2e/support/canvasPage';
import { DIST } from '../../stand-ins/site/server';
import { startWholePage } from './wholePage';
import { busyStretches, selfTimes, totalTimes, type CpuProfile } from '../support/cpuProfile';

// Page side: the time from the next key press to the end of the first frame after it that no longer
// holds the selected node (with `removes`), and the long tasks that started before that frame ended.
const ARM = `(removes) => {
  const target = document.querySelector('svg.canvas g.node-selected');
  const tasks = [];
  new PerformanceObserver((l) => { for (const e of l.getEntries()) tasks.push(e); }).observe({ type: 'longtask' });
  window.__edit = new Promise((done) => addEventListener('keydown', (e) => {
    const pressed = e.timeStamp;
    let frames = 0;
    const next = () => requestAnimationFrame(() => {
      frames++;
      const c = new MessageChannel();
      c.port1.onmessage = () => {
        if (removes && target?.isConnected) return next();
        const shown = performance.now() - pressed;
        // The long tasks up to that frame, once their entries have come.
        const before = tasks.filter((t) => t.startTime < pressed + shown);
        setTimeout(() => done({ shown, frames, tasks: before.map((t) => [t.startTime - pressed, t.duration]) }), 0);
      };
      c.port2.postMessage(0);
    });
    next();
  }, { once: true, capture: true }));
}`;

const ms = (v: number) => `${v.toFixed(1)} ms`;
const own = (f: CpuProfile['nodes'][number]['callFrame']) => f.url.includes('/assets/') && f.functionName.length >= 3;

function stretches(profile: CpuProfile): void {
  console.log("  stretches of script over 50 ms, in order (start after the profile starts + length), with the page's functions under them:");
  for (const s of busyStretches(profile, own)) {
    console.log(`    ${(s.startUs / 1000).toFixed(0)}+${(s.us / 1000).toFixed(0)} ms: ${s.under.slice(0, 8).map(([k, us]) => `${k.split(' ')[0]} ${(us / 1000).toFixed(0)}`).join(', ')}`);
  }
}

interface Shown {
  shown: number;
  frames: number;
  /** Each long task's start after the key and its length, in ms. */
  tasks: [number, number][];
}

async function keyToFrame(page: Page, key: string, removes: boolean): Promise<Shown> {
  await page.evaluate(`(${ARM})(${removes})`);
  await page.keyboard.press(key);
  return (await page.evaluate('window.__edit')) as Shown;
}

async function main() {
  const args = process.argv.slice(2);
  const distAt = args.indexOf('--dist');
  const root = distAt >= 0 ? args[distAt + 1] : DIST;
  const sizes = (args.find((a, i) => !a.startsWith('--') && i !== distAt + 1) ?? '5000,100000').split(',').map(Number);
  const dir = await mkdtemp(join(tmpdir(), 'vantrel-bench-delete-'));
  const { server, browser, close } = await startWholePage(root);
  try {
    for (const n of sizes) {
      const file = join(dir, `delete-${n}.vantrel`);
      await writeFile(file, stringifyDocument(generateDiagram(n) as unknown as Document));
      const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
      await page.goto(editorUrl(server.url) + '/');
      await page.waitForSelector('svg.canvas');
      await page.locator('input[type=file]').setInputFiles(file);
      await page.waitForFunction((size) => document.querySelector('.chip-counts')?.textContent?.startsWith(`${size} node`), n, { timeout: 600_000, polling: 200 });
      await page.waitForTimeout(3000);
      const none = await keyToFrame(page, 'Shift', false);
      // A node in reach of the pointer: not under the top bar or a panel.
      const at = await page.evaluate(() => {
        for (const g of document.querySelectorAll('svg.canvas g.node')) {
          const r = g.querySelector('rect')!.getBoundingClientRect();
          const p = { x: r.x + r.width / 2, y: r.y + r.height / 2 };
          if (document.elementFromPoint(p.x, p.y)?.closest('g.node') === g) return p;
        }
        throw new Error('no node in reach');
      });
      const select = async () => {
        await page.mouse.click(at.x, at.y);
        await page.waitForSelector('svg.canvas g.node-selected');
        await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
        await page.waitForTimeout(1000);
      };
      // The inspector's switch from the node's form to the document sheet alone, as a delete makes it.
      await select();
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Profiler.enable');
      await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
      await cdp.send('Profiler.start');
      const cleared = await keyToFrame(page, 'Escape', false);
      const { profile: escProfile } = (await cdp.send('Profiler.stop')) as { profile: CpuProfile };
      const sheet = await page.evaluate(() => document.querySelectorAll('.inspector *').length);
      await page.waitForTimeout(1000);
      await select();
      await cdp.send('Performance.enable');
      const metrics = async () => {
        const { metrics: list } = (await cdp.send('Performance.getMetrics')) as { metrics: { name: string; value: number }[] };
        return Object.fromEntries(list.map((m) => [m.name, m.value]));
      };
      const m0 = await metrics();
      await cdp.send('Profiler.start');
      const removed = await keyToFrame(page, 'Delete', true);
      const { profile } = (await cdp.send('Profiler.stop')) as { profile: CpuProfile };
      const m1 = await metrics();
      console.log(`delete at ${n} nodes: shown ${ms(removed.shown)} after the key, in frame ${removed.frames} after it; long tasks (start after the key + length) ${removed.tasks.map(([a, d]) => `${a.toFixed(0)}+${d.toFixed(0)}`).join(', ') || 'none'}` +
        ` vs ${ms(none.shown)} to the first frame after a key that changes nothing`);
      console.log(`  Escape, which only clears the selection: ${ms(cleared.shown)} to its first frame; long tasks ${cleared.tasks.map(([a, d]) => `${a.toFixed(0)}+${d.toFixed(0)}`).join(', ') || 'none'}; the sheet then holds ${sheet} elements`);
      stretches(escProfile);
      console.log(`  until then: ${['TaskDuration', 'ScriptDuration', 'LayoutDuration', 'RecalcStyleDuration'].map((k) => `${k} ${ms((m1[k] - m0[k]) * 1000)}`).join(', ')}; ` +
        `${m1.LayoutCount - m0.LayoutCount} layouts, ${m1.RecalcStyleCount - m0.RecalcStyleCount} style recalcs`);
      console.log('  self time:');
      for (const [k, us] of selfTimes(profile).filter(([k]) => k !== '(idle) :0').slice(0, 15)) console.log(`  ${ms(us / 1000).padStart(10)}  ${k}`);
      console.log("  under the page's functions:");
      for (const [k, us] of totalTimes(profile, own).slice(0, 30)) console.log(`  ${ms(us / 1000).padStart(10)}  ${k}`);
      stretches(profile);
      await page.close();
    }
  } finally {
    await close();
    await rm(dir, { recursive: true, force: true });
  }
}

void main();
