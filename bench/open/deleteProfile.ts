// Where the time of a delete goes in the whole page (top bar, inspector, canvas) in headless Chromium: a
// generated diagram imported with File ▸ Open .vantrel…, one node clicked and the Delete key pressed, from
// the key to the end of the first frame without the node, with the longest tasks, the functions of most
// self time and the page's functions by the time under them; beside a key that changes nothing (Shift).
// Usage: (cd web && npx vite build --minify false --outDir /tmp/dist-plain) &&
//   npx tsx bench/open/deleteProfile.ts [sizes=5000,100000] --dist /tmp/dist-plain
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium, type Page } from 'playwright-core';
import { stringifyDocument, type Document } from '@vantrel/document';
import { generateDiagram } from '../canvas/generateDiagram';
import { editorUrl } from '../../web/e2e/support/canvasPage';
import { startSite, DIST } from '../../stand-ins/site/server';
import { selfTimes, totalTimes, type CpuProfile } from '../support/cpuProfile';

// Page side: the time from the next key press to the end of the first frame after it that no longer
// holds the selected node (with `removes`), and the long tasks in between.
const ARM = `(removes) => {
  const target = document.querySelector('svg.canvas g.node-selected');
  const tasks = [];
  new PerformanceObserver((l) => { for (const e of l.getEntries()) tasks.push(e.duration); }).observe({ type: 'longtask' });
  window.__edit = new Promise((done) => addEventListener('keydown', (e) => {
    const pressed = e.timeStamp;
    let frames = 0;
    const next = () => requestAnimationFrame(() => {
      frames++;
      const c = new MessageChannel();
      c.port1.onmessage = () => {
        if (removes && target?.isConnected) return next();
        setTimeout(() => done({ shown: performance.now() - pressed, frames, tasks: tasks.sort((a, b) => b - a) }), 0);
      };
      c.port2.postMessage(0);
    });
    next();
  }, { once: true, capture: true }));
}`;

interface Shown {
  shown: number;
  frames: number;
  tasks: number[];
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
  const server = await startSite({ root });
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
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
      await page.mouse.click(at.x, at.y);
      await page.waitForSelector('svg.canvas g.node-selected');
      await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
      await page.waitForTimeout(1000);
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Profiler.enable');
      await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
      await cdp.send('Profiler.start');
      const removed = await keyToFrame(page, 'Delete', true);
      const { profile } = (await cdp.send('Profiler.stop')) as { profile: CpuProfile };
      const ms = (v: number) => `${v.toFixed(1)} ms`;
      console.log(`delete at ${n} nodes: shown ${ms(removed.shown)} after the key, in frame ${removed.frames} after it; long tasks ${removed.tasks.map(ms).join(', ') || 'none'}` +
        ` vs ${ms(none.shown)} to the first frame after a key that changes nothing`);
      console.log('  self time:');
      for (const [k, us] of selfTimes(profile).filter(([k]) => k !== '(idle) :0').slice(0, 15)) console.log(`  ${ms(us / 1000).padStart(10)}  ${k}`);
      console.log("  under the page's functions:");
      const own = totalTimes(profile, (f) => f.url.includes('/assets/') && f.functionName.length >= 3);
      for (const [k, us] of own.slice(0, 30)) console.log(`  ${ms(us / 1000).padStart(10)}  ${k}`);
      await page.close();
    }
  } finally {
    await browser.close();
    await server.close();
    await rm(dir, { recursive: true, force: true });
  }
}

void main();
