// Runs a desktop program under frame_grab in a private display and session, for the start-up and
// memory benchmarks: the built shell against the bare web-view window.
import { spawn } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { startDisplay, type Display } from '../../desktop/e2e/support/display';
import { startSession, type DesktopSession } from '../../desktop/e2e/support/session';

const BUILD = resolve(__dirname, '../../build/shell');
/** The shell built by scripts/build.sh, or another build named by VANTREL_SHELL. */
export const SHELL = process.env.VANTREL_SHELL ?? resolve(BUILD, 'vantrel');
export const BARE = resolve(BUILD, 'bare_window');
const GRAB = resolve(BUILD, 'frame_grab');

export interface Grabbed {
  pid: number;
  /** The first frame that differs from the screen before the start, in ms after it. */
  firstPaintMs: number;
  /** The first frame that matches the settled screen. */
  settledMs: number;
  frames: number;
  timedOut: boolean;
}

export function checkBuilt(): void {
  for (const file of [SHELL, BARE, GRAB])
    if (!existsSync(file))
      throw new Error(`${file} is missing: bash scripts/build.sh && cmake --build build/shell --target frame_grab bare_window`);
}

export interface Desktop {
  display: Display;
  session: DesktopSession;
  stop(): Promise<void>;
}

/** A display and a session with a Secret Service, as the shell has on a desktop. */
export async function startDesktop(): Promise<Desktop> {
  const display = await startDisplay();
  const session = await startSession({ display: display.name, secrets: true });
  return { display, session, stop: async () => { await session.stop(); await display.stop(); } };
}

/**
 * Starts `program` under frame_grab and resolves once its window has settled; `whileHeld` runs then,
 * with the program still open, before it is stopped.
 */
export function grab(desktop: Desktop, program: string[], opts: { settleMs?: number; whileHeld?: (g: Grabbed) => Promise<void> } = {}): Promise<Grabbed> {
  const args = ['--settle', String(opts.settleMs ?? 2500), ...(opts.whileHeld ? ['--hold'] : []), '--', ...program];
  const child = spawn(GRAB, args, { env: desktop.session.env, stdio: ['pipe', 'pipe', 'pipe'] });
  let out = '';
  let err = '';
  child.stderr.on('data', (d) => (err += d));
  return new Promise((ok, fail) => {
    let result: Grabbed | undefined;
    child.stdout.on('data', async (d) => {
      out += d;
      if (result || !out.includes('\n')) return;
      result = JSON.parse(out.split('\n')[0]) as Grabbed;
      if (opts.whileHeld) {
        try { await opts.whileHeld(result); } catch (e) { fail(e); }
      }
      child.stdin.end();
    });
    if (!opts.whileHeld) child.stdin.end();
    child.on('exit', (code, signal) => (result && code === 0 ? ok(result) : fail(new Error(`frame_grab ${code ?? signal}: ${err.slice(-2000)}`))));
  });
}

export const median = (xs: number[]) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[s.length >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

export interface Process {
  pid: number;
  name: string;
  pssKiB: number;
  /** CPU time used so far (user and system), in ms. */
  cpuMs: number;
}

const TICK_MS = 10;  // /proc/<pid>/stat counts in clock ticks of 1/100 s

/** The program's own process and every process below it, largest first. */
export function processTree(root: number): Process[] {
  const parent = new Map<number, number>();
  const stats = new Map<number, string[]>();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');  // from the state on
      parent.set(Number(entry), Number(fields[1]));
      stats.set(Number(entry), fields);
    } catch { /* ended meanwhile */ }
  }
  const inTree = (pid: number): boolean => pid === root || (parent.has(pid) && pid > 1 && inTree(parent.get(pid)!));
  const out: Process[] = [];
  for (const pid of parent.keys()) {
    if (!inTree(pid)) continue;
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      const fields = stats.get(pid)!;
      out.push({
        pid,
        name: readFileSync(`/proc/${pid}/comm`, 'utf8').trim(),
        pssKiB: Number(/^Pss:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0),
        cpuMs: (Number(fields[11]) + Number(fields[12])) * TICK_MS,  // utime, stime
      });
    } catch { /* ended meanwhile */ }
  }
  return out.sort((a, b) => b.pssKiB - a.pssKiB);
}
