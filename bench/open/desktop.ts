// Opening a large document in the desktop window (WebKitGTK under Xvfb): a generated design (the document
// benchmark's) named on the command line, from the program's start to its node count shown with nodes or
// the far picture in sight, and how long the page then takes to answer a script, beside a one-node design
// in the same run; with VANTREL_BASELINE_SHELL=<path> another build of the shell opens the same files,
// alternating with this one.
// Usage: bash scripts/build.sh && npx tsx bench/open/desktop.ts [nodes=100000] [runs=1]
import { writeFile } from 'node:fs/promises';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { stringifyDocument } from '@vantrel/document';
import { generateDocument } from '../document/generateDocument';
import { canvasInSight } from '../../desktop/e2e/support/canvasShown';
import { startDisplay } from '../../desktop/e2e/support/display';
import { waitFor } from '../../desktop/e2e/support/processes';
import { startSession } from '../../desktop/e2e/support/session';
import { launchShell, SHELL_BINARY } from '../../desktop/e2e/support/shell';

async function main() {
  const n = Number(process.argv[2] ?? 100000);
  const runs = Number(process.argv[3] ?? 1);
  const shells = { shell: SHELL_BINARY, ...(process.env.VANTREL_BASELINE_SHELL ? { baseline: process.env.VANTREL_BASELINE_SHELL } : {}) };
  console.log(`desktop open, command line; load ${loadavg().map((l) => l.toFixed(2)).join(' ')}`);
  const display = await startDisplay();
  const session = await startSession({ display: display.name });
  try {
    for (const size of [1, n]) await writeFile(join(session.root, `design-${size}.vantrel`), stringifyDocument(generateDocument(size)));
    for (let run = 0; run < runs; run++) {
      for (const [name, binary] of Object.entries(shells)) {
        for (const size of [1, n]) {
          const t0 = Date.now();
          const shell = await launchShell(session, { binary, args: [`design-${size}.vantrel`], cwd: session.root });
          try {
            await waitFor(
              `the ${size}-node design`,
              async () => {
                const v = await canvasInSight(shell);
                return v && v.counts?.startsWith(`${size} node`) && (v.nodes > 0 || v.picture) ? true : undefined;
              },
              1_800_000,
            );
            const open = Date.now() - t0;
            const t1 = Date.now();
            await shell.execute('return new Promise((ok) => requestAnimationFrame(() => ok(0)))');
            console.log(`${name.padEnd(8)} ${String(size).padStart(6)} nodes: drawn ${(open / 1000).toFixed(1)} s after the start, then a frame in ${Date.now() - t1} ms`);
          } finally {
            await shell.close();
          }
        }
      }
    }
  } finally {
    await session.stop();
    await display.stop();
  }
  console.log(`load after: ${loadavg().map((l) => l.toFixed(2)).join(' ')}`);
}

void main().catch((e) => { console.error(e); process.exit(1); });
