// Memory: the proportional set size (PSS) of the whole program, all its processes (the UI process,
// WebKit's web and network processes), read from /proc/*/smaps_rollup once the window has settled,
// the shell with a generated 1,000-node document open and with its own sample document, against
// the bare WebKitGTK window. Median of alternating runs.
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { stringifyDocument } from '@vantrel/document';
import { generateDocument } from '../document/generateDocument';
import { BARE, SHELL, checkBuilt, grab, median, processTree, startDesktop } from '../startup/desktopRun';

const RUNS = Number(process.argv[2] ?? 3);
// After the window settles, time for the page's late work and a collection to run.
const SETTLE_EXTRA_MS = 5000;
const MiB = 1024;

async function main() {
  checkBuilt();
  console.log(`memory, ${RUNS} alternating runs each; load ${loadavg().map((l) => l.toFixed(2)).join(' ')}`);
  const folder = await mkdtemp(join(tmpdir(), 'vantrel-memory-'));
  const file = join(folder, 'generated-1000.vantrel');
  await writeFile(file, stringifyDocument(generateDocument(1000)));
  const desktop = await startDesktop();
  const programs = { bare: [BARE], sample: [SHELL], 'n=1000': [SHELL, file] } as const;
  const totals: Record<string, number[]> = {};
  const biggest: Record<string, Map<string, number[]>> = {};
  try {
    for (let i = 0; i < RUNS; i++) {
      for (const [name, program] of Object.entries(programs)) {
        await grab(desktop, [...program], {
          whileHeld: async (g) => {
            await new Promise((r) => setTimeout(r, SETTLE_EXTRA_MS));
            const tree = processTree(g.pid);
            (totals[name] ??= []).push(tree.reduce((s, p) => s + p.pssKiB, 0) / MiB);
            const byName = (biggest[name] ??= new Map());
            for (const p of tree) byName.set(p.name, [...(byName.get(p.name) ?? []), p.pssKiB / MiB]);
          },
        });
      }
    }
  } finally {
    await desktop.stop();
    await rm(folder, { recursive: true, force: true });
  }
  const bare = median(totals.bare);
  for (const name of Object.keys(programs)) {
    const parts = [...biggest[name]].map(([p, xs]) => `${p} ${median(xs).toFixed(0)}`).join(', ');
    console.log(`${name.padEnd(7)} ${median(totals[name]).toFixed(0).padStart(5)} MiB PSS  (${(median(totals[name]) / bare).toFixed(2)}x bare)  ${parts}`);
  }
  console.log(`load after: ${loadavg().map((l) => l.toFixed(2)).join(' ')}`);
}

void main().catch((e) => { console.error(e); process.exit(1); });
