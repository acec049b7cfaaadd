// Start-up: from the program's start to the first screen frame that matches the settled window,
// the shell against a bare WebKitGTK window, alternating runs, medians. Also the first frame of
// each (the window mapped, before the page is drawn) and the CPU time all its processes have used
// once the screen has been still for the settle time, which a busy machine does not inflate.
import { loadavg } from 'node:os';
import { BARE, SHELL, checkBuilt, grab, median, processTree, startDesktop } from './desktopRun';

const RUNS = Number(process.argv[2] ?? 9);

async function main() {
  checkBuilt();
  console.log(`start-up, ${RUNS} alternating runs each; load ${loadavg().map((l) => l.toFixed(2)).join(' ')}`);
  const desktop = await startDesktop();
  const rows: Record<'bare' | 'shell', { first: number[]; settled: number[]; cpu: number[] }> = {
    bare: { first: [], settled: [], cpu: [] },
    shell: { first: [], settled: [], cpu: [] },
  };
  try {
    // One unmeasured run of each, so the page cache holds both programs' files.
    await grab(desktop, [BARE]);
    await grab(desktop, [SHELL]);
    for (let i = 0; i < RUNS; i++) {
      for (const [name, program] of [['bare', BARE], ['shell', SHELL]] as const) {
        const g = await grab(desktop, [program], {
          whileHeld: async (held) => void rows[name].cpu.push(processTree(held.pid).reduce((sum, p) => sum + p.cpuMs, 0)),
        });
        if (g.timedOut) throw new Error(`${name} never settled`);
        rows[name].first.push(g.firstPaintMs);
        rows[name].settled.push(g.settledMs);
      }
    }
  } finally {
    await desktop.stop();
  }
  const fmt = (xs: number[]) => `${median(xs).toFixed(0).padStart(6)} ms  (${[...xs].sort((a, b) => a - b).map((x) => x.toFixed(0)).join(' ')})`;
  for (const name of ['bare', 'shell'] as const) {
    console.log(`${name.padEnd(6)} first frame   ${fmt(rows[name].first)}`);
    console.log(`${name.padEnd(6)} settled frame ${fmt(rows[name].settled)}`);
    console.log(`${name.padEnd(6)} CPU, all processes ${fmt(rows[name].cpu)}`);
  }
  console.log(`ratio settled shell/bare: ${(median(rows.shell.settled) / median(rows.bare.settled)).toFixed(2)}`);
  console.log(`load after: ${loadavg().map((l) => l.toFixed(2)).join(' ')}`);
}

void main().catch((e) => { console.error(e); process.exit(1); });
