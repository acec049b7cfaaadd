// Runs a desktop program under frame_grab in a private display and session, for the start-up and
// memory benchmarks: the built shell against the bare web-view window.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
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
