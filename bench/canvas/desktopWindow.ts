// The desktop canvas benchmarks' hold on the real window under Xvfb: the shell opened on a file, its
// processes' memory and CPU time, idleness, real pointer input at page points and the end of the frame
// after a real key.
import { execFile } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { pressKeys } from '../../desktop/e2e/support/keys';
import { sleep, waitFor } from '../../desktop/e2e/support/processes';
import { launchShell } from '../../desktop/e2e/support/shell';
import type { WebDriverSession } from '../../desktop/e2e/support/webdriver';
import { processTree, SHELL, startDesktop, type Desktop } from '../startup/desktopRun';

const run = promisify(execFile);

export const xdotool = (desktop: Desktop, ...args: string[]) => run('xdotool', args, { env: desktop.session.env });

async function windowOf(desktop: Desktop): Promise<string> {
  return waitFor('the window', async () => {
    try {
      const { stdout } = await xdotool(desktop, 'search', '--onlyvisible', '--name', 'vantrel');
      return stdout.trim().split('\n').filter(Boolean).pop();
    } catch {
      return undefined;
    }
  });
}

export interface Opened {
  shell: WebDriverSession;
  win: string;
  pid: number;
}

/**
 * Opens the file of `nodes` nodes in the shell and waits until the top bar counts them and the canvas
 * shows them: node views, or the far view's picture of a zoomed-out fit.
 */
export async function openFile(desktop: Desktop, file: string, nodes: number): Promise<Opened> {
  const shell = await launchShell(desktop.session, { binary: SHELL, args: [file] });
  await waitFor(
    'the nodes',
    () =>
      shell.execute<boolean>(
        `return (document.querySelector('.chip-counts')?.textContent ?? '').startsWith(a[0] + ' node') &&
          document.querySelectorAll('svg.canvas g.node, svg.canvas .far-view canvas').length > 0 || undefined`,
        nodes,
      ),
    300000,
  );
  const win = await windowOf(desktop);
  const { stdout } = await xdotool(desktop, 'getwindowpid', win);
  return { shell, win, pid: Number(stdout.trim()) };
}

export const pssMiB = (pid: number) => processTree(pid).reduce((s, p) => s + p.pssKiB, 0) / 1024;
export const cpuMs = (pid: number) => processTree(pid).reduce((s, p) => s + p.cpuMs, 0);

/** Waits until the program has used under 5 % of a core for two seconds; answers the ms it took. */
export async function idle(pid: number, timeoutMs = 300000): Promise<number> {
  const t0 = Date.now();
  let last = cpuMs(pid);
  for (;;) {
    await sleep(2000);
    const now = cpuMs(pid);
    if (now - last < 100 || Date.now() - t0 > timeoutMs) return Date.now() - t0 - 2000;
    last = now;
  }
}

/**
 * The screen point of a page point (CSS pixels, one device pixel each under Xvfb), read back from a
 * real pointer move to a known screen point.
 */
export async function screenMap(desktop: Desktop, shell: WebDriverSession, win: string): Promise<(p: { x: number; y: number }) => [number, number]> {
  const { stdout } = await xdotool(desktop, 'getwindowgeometry', '--shell', win);
  const geo = Object.fromEntries(stdout.trim().split('\n').map((l) => l.split('=')));
  await shell.execute("window.__at = null; addEventListener('pointermove', (e) => { window.__at = [e.clientX, e.clientY]; }); return true;");
  const probe = [Number(geo.X) + Math.round(Number(geo.WIDTH) / 2), Number(geo.Y) + Math.round(Number(geo.HEIGHT) / 2)];
  await xdotool(desktop, 'mousemove', String(probe[0]), String(probe[1]));
  await xdotool(desktop, 'mousemove', String(probe[0] + 1), String(probe[1]));
  const at = await waitFor('the pointer in the page', () => shell.execute<[number, number] | null>('return window.__at;').then((v) => v ?? undefined));
  return (p) => [Math.round(probe[0] + 1 - at[0] + p.x), Math.round(probe[1] - at[1] + p.y)];
}

/**
 * Page side: `afterFrame(f)` calls `f` once the next animation frame has been drawn, from a timer set in
 * its callback. WebKit delivers a MessageChannel message only after timers queued later (the risk
 * rules' slices after an edit), which would count them in the frame.
 */
export const AFTER_FRAME = `const afterFrame = (f) => requestAnimationFrame(() => setTimeout(f, 0));`;

/**
 * Runs `script` (a page function body that receives `a[0]` and answers a promise) armed before a real
 * key press, and answers what that promise settles to, polled: one script may not wait longer than
 * the driver's script timeout.
 */
export async function afterKey<T>(desktop: Desktop, opened: Opened, key: string, script: string, arg?: unknown): Promise<T> {
  await opened.shell.execute(`window.__after = null; window.__afterKey = (async () => { ${script} })(); return true;`, arg);
  await pressKeys(desktop.session, opened.win, key);
  await opened.shell.execute('window.__afterKey.then((v) => { window.__after = v; }); return true;');
  return waitFor('the frame that shows it', () => opened.shell.execute<T | null>('return window.__after ?? null;').then((v) => v ?? undefined), 150000);
}

const load = () => loadavg().map((l) => l.toFixed(2)).join(' ');

/**
 * Runs a desktop benchmark in a display and session of its own, with a scratch folder for its files,
 * printing the machine's load before and after; a failure ends the process non-zero.
 */
export function runDesktopBench(what: string, body: (desktop: Desktop, folder: string) => Promise<void>): void {
  const run = async () => {
    console.log(`${what} with ${SHELL}; load ${load()}`);
    const folder = await mkdtemp(join(tmpdir(), 'vantrel-desktop-bench-'));
    const desktop = await startDesktop();
    try {
      await body(desktop, folder);
    } finally {
      await desktop.stop();
      await rm(folder, { recursive: true, force: true });
    }
    console.log(`load after: ${load()}`);
  };
  void run().catch((e) => {
    console.error(e);
    process.exit(1);
  });
}
