// Flows panel benchmark: the time from a press on "⚖ Verify guarantees" to the first frame that
// shows every flow's summary line, next to the engine's own verification time in the same page.
// Prints figures; asserts nothing.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium, type Page } from 'playwright-core';
import { buildHarness } from '../../web/e2e/support/harnessBuild';
import { startSite } from '../../stand-ins/site/server';
import { generateDoc } from '../verify/generateDocs';

const ROUNDS = 7;

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Page-side code is passed as text: the runner's transpiler wraps named functions in a helper the
// page does not have.
const PRESS = `(flows, violations) => new Promise((done) => {
  const button = [...document.querySelectorAll('button')].find((b) => b.textContent === '⚖ Verify guarantees');
  const t0 = performance.now();
  let summary = 0;
  // A message posted in a frame's callback is handled once that frame has been painted.
  const afterPaint = (f) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => f(performance.now() - t0);
    channel.port2.postMessage(null);
  };
  const check = () => {
    if (!summary && document.querySelectorAll('.verify-summary').length === flows) afterPaint((t) => (summary = t));
    if (document.querySelectorAll('.violation').length === violations) afterPaint((all) => done({ summary: summary || all, all }));
    else requestAnimationFrame(check);
  };
  button.click();
  requestAnimationFrame(check);
})`;

/** Presses the button; answers the ms until the frames with all summaries and with all violations have painted. */
const press = (page: Page, flows: number, violations: number) =>
  page.evaluate(`(${PRESS})(${flows}, ${violations})`) as Promise<{ summary: number; all: number }>;
const call = <T>(page: Page, hook: string, arg?: unknown) =>
  page.evaluate(`window.bench.${hook}(${arg === undefined ? '' : JSON.stringify(arg)})`) as Promise<T>;

async function main() {
  const out = await mkdtemp(join(tmpdir(), 'vantrel-bench-flows-'));
  await buildHarness(join(__dirname, 'harness.tsx'), out);
  const server = await startSite({ root: out });
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
  try {
    console.log(`median of ${ROUNDS} rounds; baseline: verifyDocument alone in the same page`);
    console.log('flows  scenarios  violations  trace entries  engine ms  press→summary ms   ratio  press→all rows ms');
    for (const flowCount of [1, 10, 50]) {
      const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
      await page.goto(server.url + '/');
      await call(page, 'load', generateDoc(flowCount));
      await page.waitForSelector('text=⚖ Verify guarantees');
      const sizes = await call<{ scenarios: number; violations: number; entries: number }>(page, 'sizes');
      const engine: number[] = [];
      const summary: number[] = [];
      const all: number[] = [];
      for (let r = 0; r < ROUNDS; r++) {
        engine.push(await call<number>(page, 'engine'));
        await call(page, 'reset');
        await page.waitForFunction(() => document.querySelectorAll('.verify-summary').length === 0);
        const t = await press(page, flowCount, sizes.violations);
        summary.push(t.summary);
        all.push(t.all);
      }
      const e = median(engine);
      const p = median(summary);
      console.log(
        [String(flowCount).padStart(5), String(sizes.scenarios).padStart(9), String(sizes.violations).padStart(10),
          String(sizes.entries).padStart(13), e.toFixed(1).padStart(9), p.toFixed(1).padStart(16), `${(p / e).toFixed(2)}×`.padStart(6),
          median(all).toFixed(1).padStart(15)].join('  '),
      );
      await page.close();
    }
  } finally {
    await browser.close();
    await server.close();
    await rm(out, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
