import { generateDiagram } from './generateDiagram';
import { loadDiagram, openHarness } from './harnessBrowser';
import { RECORDER } from './viewGestures';

const sizes = (process.argv[2] ?? '10000').split(',').map(Number);
const inits: string[] = JSON.parse(process.env.INITS ?? '[""]');
const FIT = `async () => {
  const frameEnd = () => new Promise((ok) => requestAnimationFrame(() => { const c = new MessageChannel(); c.port1.onmessage = () => ok(performance.now()); c.port2.postMessage(0); }));
  await frameEnd();
  const t0 = performance.now();
  window.bench.fit();
  const first = (await frameEnd()) - t0;
  const second = (await frameEnd()) - t0;
  return [first, second];
}`;
async function main() {
  const harness = await openHarness();
  try {
    for (const n of sizes) {
      const doc = generateDiagram(n);
      for (const init of inits) {
        const out: string[] = [];
        for (let r = 0; r < 3; r++) {
          const page = await harness.newPage();
          if (init) await page.evaluate(init);
          await loadDiagram(page, doc);
          await page.evaluate(RECORDER);
          await page.evaluate(`window.bench.setView({ x: 0, y: 0, z: 1 })`);
          await new Promise((ok) => setTimeout(ok, 600));
          const [a, b] = (await page.evaluate(`(${FIT})()`)) as number[];
          out.push(`${a.toFixed(0)}/${b.toFixed(0)}`);
          await page.close();
        }
        console.log(`${n} ${init || 'base'}: fit first/second ${out.join(' ')}`);
      }
    }
  } finally {
    await harness.close();
  }
}
void main();
