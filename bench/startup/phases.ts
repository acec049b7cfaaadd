// Where start-up goes: for the shell and the bare WebKitGTK window, alternating runs, when each page's
// navigation starts after its program's start, and when the page first paints content after that.
// Before the navigation both programs do the same (load the libraries, open the window, launch the web
// process); what the page does after it is its own. The shell runs under WebKitWebDriver, which reads its
// page's timing; the bare window reports its own (`bare_window --report`). Program start times come from
// /proc, to its clock tick (10 ms).
import { spawn } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { launchShell } from '../../desktop/e2e/support/shell';
import { BARE, SHELL, checkBuilt, median, startDesktop, type Desktop } from './desktopRun';

const RUNS = Number(process.argv[2] ?? 7);
const TICKS_PER_S = 100;

interface Phases {
  /** Navigation start, ms after the program started. */
  navigation: number;
  /** First contentful paint, ms after the navigation started. */
  paint: number;
}

const bootEpochMs = () => Number(/^btime (\d+)$/m.exec(readFileSync('/proc/stat', 'utf8'))![1]) * 1000;

/** When a process started, in ms since the epoch. */
function startedAt(pid: number): number {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  const ticks = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[19]);  // starttime
  return bootEpochMs() + (ticks * 1000) / TICKS_PER_S;
}

function bare(desktop: Desktop): Promise<Phases> {
  const child = spawn(BARE, ['--report'], { env: desktop.session.env, stdio: ['ignore', 'pipe', 'pipe'] });
  const started = startedAt(child.pid!);
  let out = '';
  return new Promise((ok, fail) => {
    child.stdout.on('data', (d) => {
      out += d;
      if (!out.includes('\n')) return;
      const r = JSON.parse(out.split('\n')[0]) as { navigationStart: number; firstContentfulPaint: number };
      child.kill('SIGTERM');
      ok({ navigation: r.navigationStart - started, paint: r.firstContentfulPaint });
    });
    child.on('exit', (code) => fail(new Error(`bare_window ended (${code}) before it reported`)));
  });
}

/** The shell's own process: the newest one on this display, which the driver started. */
function shellPid(desktop: Desktop): number {
  let best = { pid: 0, at: 0 };
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (readFileSync(`/proc/${entry}/comm`, 'utf8').trim() !== 'vantrel') continue;
      if (!readFileSync(`/proc/${entry}/environ`, 'utf8').split('\0').includes(`DISPLAY=${desktop.display.name}`)) continue;
      const at = startedAt(Number(entry));
      if (at > best.at) best = { pid: Number(entry), at };
    } catch { /* ended meanwhile */ }
  }
  if (!best.pid) throw new Error('no shell process on the display');
  return best.pid;
}

async function shell(desktop: Desktop): Promise<Phases> {
  const driven = await launchShell(desktop.session, { binary: SHELL });
  try {
    const started = startedAt(shellPid(desktop));
    const timing = await driven.execute<{ origin: number; paint: number }>(`
      return new Promise((ok) => new PerformanceObserver((list, observer) => {
        const paint = list.getEntries().find((e) => e.name === 'first-contentful-paint');
        if (paint) { observer.disconnect(); ok({ origin: performance.timeOrigin, paint: paint.startTime }); }
      }).observe({ type: 'paint', buffered: true }));`);
    return { navigation: timing.origin - started, paint: timing.paint };
  } finally {
    await driven.close();
  }
}

async function main() {
  checkBuilt();
  const desktop = await startDesktop();
  const rows = { bare: [] as Phases[], shell: [] as Phases[] };
  try {
    await bare(desktop);  // unmeasured: the page cache then holds both programs' files
    await shell(desktop);
    for (let i = 0; i < RUNS; i++) {
      rows.bare.push(await bare(desktop));
      rows.shell.push(await shell(desktop));
    }
  } finally {
    await desktop.stop();
  }
  console.log(`start-up phases, ${RUNS} alternating runs, medians in ms (program start to its clock tick, 10 ms)`);
  console.log('          navigation start   first paint after it   first paint');
  for (const name of ['bare', 'shell'] as const) {
    const nav = median(rows[name].map((r) => r.navigation));
    const paint = median(rows[name].map((r) => r.paint));
    const total = median(rows[name].map((r) => r.navigation + r.paint));
    console.log(`${name.padEnd(6)}${nav.toFixed(0).padStart(16)}${paint.toFixed(0).padStart(23)}${total.toFixed(0).padStart(14)}`);
  }
  const bareTotal = median(rows.bare.map((r) => r.navigation + r.paint));
  const shellTotal = median(rows.shell.map((r) => r.navigation + r.paint));
  const shellNav = median(rows.shell.map((r) => r.navigation));
  console.log(`against the bare window's first paint: the shell's navigation start ${(shellNav / bareTotal).toFixed(2)}, its first paint ${(shellTotal / bareTotal).toFixed(2)}`);
}

void main().catch((e) => {
  console.error(e);
  process.exit(1);
});
