import { execFileSync } from 'node:child_process';
import { copyFile, mkdtemp, rm } from 'node:fs/promises';
import { createServer, type Server } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { useDesktopSession } from './support/desktopSession';
import { waitForEditor } from './support/editor';
import { findWindow, pressKeys, windowTitle } from './support/keys';
import { launchShell, SHELL_BINARY, START_URL } from './support/shell';
import type { WebDriverSession } from './support/webdriver';

// One run of the shell for the whole file: the executable alone in an empty folder, so
// everything the window shows must come from the catalogue compiled into it.
const desktop = useDesktopSession();
let shell: WebDriverSession;
let lonely: string;

beforeAll(async () => {
  lonely = await mkdtemp(join(tmpdir(), 'vantrel-alone-'));
  await copyFile(SHELL_BINARY, join(lonely, 'vantrel'));
  shell = await launchShell(desktop.session, { binary: join(lonely, 'vantrel') });
});

afterAll(async () => {
  await shell?.close();
  if (lonely) await rm(lonely, { recursive: true, force: true });
});

describe('the window "main"', () => {
  // The sizes are the page's; the menu bar's height comes on top of them.
  it('opens titled "vantrel" with a 1440 x 900 page below the menu bar', async () => {
    // The window's own title, not the page's <title> that WebDriver would answer.
    expect(await windowTitle(desktop.session, await findWindow(desktop.session))).toBe('vantrel');
    const inner = await shell.execute<number[]>('return [window.innerWidth, window.innerHeight]');
    expect(inner).toEqual([1440, 900]);
    const rect = await shell.windowRect();
    expect(rect.width).toBe(1440);
    expect(rect.height).toBeGreaterThan(900);  // the menu bar
  });

  it('asks the window manager for a minimum that leaves the page 900 x 600, and shows its 32 x 32 icon', async () => {
    const id = await findWindow(desktop.session);
    const menuBar = (await shell.windowRect()).height - 900;
    const props = execFileSync('xprop', ['-id', id, 'WM_NORMAL_HINTS', '_NET_WM_ICON'], { env: desktop.session.env, encoding: 'utf8' });
    expect(props).toContain(`program specified minimum size: 900 by ${600 + menuBar}`);
    expect(props).toMatch(/Icon \(32 x 32\)/);
  });

  it('shows the page shell served from the catalogue on the app origin', async () => {
    expect(await shell.url()).toBe(START_URL);
    const page = await shell.execute<{ root: boolean; modules: string[]; origin: string }>(`
      const modules = [...document.querySelectorAll('script[type=module][src]')].map((s) => s.getAttribute('src'));
      return { root: !!document.getElementById('root'), modules, origin: location.origin };`);
    expect(page.root).toBe(true);
    expect(page.modules.length).toBeGreaterThan(0);
    expect(page.modules.every((src) => src.startsWith('/assets/'))).toBe(true);

    const served = await shell.execute<Array<{ status: number; type: string | null; length: number }>>(`
      const answers = [];
      for (const path of [a[0], '/s/abc', '/index.html']) {
        const r = await fetch(path);
        answers.push({ status: r.status, type: r.headers.get('content-type'), length: (await r.text()).length });
      }
      return answers;`, page.modules[0]);
    expect(served[0]).toMatchObject({ status: 200, type: 'text/javascript' });
    expect(served[0].length).toBeGreaterThan(0);
    // An unknown path is answered with the page shell, so the front end's routing sees it.
    expect(served[1]).toEqual({ ...served[2], type: 'text/html' });
  });

  // Each family a stack names costs WebKitGTK a font match per size and weight at start-up, and one
  // the system lacks a second match for the family after it.
  it('draws the page with the generic font families alone and without the crawlable copy', async () => {
    const fonts = await shell.execute<{ mark?: string; sans: string; mono: string; body: string; copy: string }>(`
      const root = getComputedStyle(document.documentElement);
      // The copy itself is gone once the front end has mounted: a stand-in shows what the page's rules do to it.
      const copy = Object.assign(document.createElement('div'), { className: 'crawlable-copy' });
      document.getElementById('root').append(copy);
      const shown = getComputedStyle(copy).display;
      copy.remove();
      return { mark: document.documentElement.dataset.shell, sans: root.getPropertyValue('--sans').trim(),
               mono: root.getPropertyValue('--mono').trim(), body: getComputedStyle(document.body).fontFamily, copy: shown };`);
    expect(fonts).toEqual({ mark: 'desktop', sans: 'sans-serif', mono: 'monospace', body: 'sans-serif', copy: 'none' });
  });

  it('stays open when the page calls window.close()', async () => {
    await shell.execute('window.close()');
    await new Promise((r) => setTimeout(r, 1000));
    expect(await shell.url()).toBe(START_URL);
    await findWindow(desktop.session, 'vantrel', 2000);
  });

  it('closes the page\'s message dialog on Enter, as on Escape', async () => {
    await waitForEditor(shell, 'the editor', () => true);
    const window = await findWindow(desktop.session);
    for (const key of ['Return', 'Escape']) {
      // Opening a file that is not there reports it in a message.
      await shell.execute("window.__VANTREL_INTERNALS__.dispatch('menu://open-path', a[0])", join(lonely, 'missing.vantrel'));
      await waitForEditor(shell, 'the message', (v) => v.message !== null);
      await pressKeys(desktop.session, window, key);
      await waitForEditor(shell, `the message closed by ${key}`, (v) => v.message === null);
    }
  });

  it('gives the page the internals object, whose invoke always settles', async () => {
    expect(await shell.execute<string>('return typeof window.__VANTREL_INTERNALS__.invoke')).toBe('function');
    expect(await shell.invoke('frontend_ready')).toEqual({ ok: true, value: null });
    const unknown = await shell.invoke('no_such_command');
    expect(unknown.ok).toBe(false);
    expect(unknown.error).toContain('unknown command');
  });
});

describe('frames inside the app\'s page', () => {
  it('get no internals object, and the shell answers none of their messages', async () => {
    const seen = await shell.execute<Record<string, string>>(`
      const frame = document.createElement('iframe');
      const loaded = new Promise((r) => { frame.onload = r; });
      frame.src = 'about:blank';
      document.body.append(frame);
      await loaded;
      const post = async (channel) => {
        try {
          await channel.postMessage(JSON.stringify({ cmd: 'read_credential', args: { name: 'pellorn-lm-key' } }));
          return 'answered';
        } catch (e) { return String(e && e.message || e); }
      };
      const inner = frame.contentWindow;
      const seen = {
        internals: typeof inner.__VANTREL_INTERNALS__,
        frame: await post(inner.webkit.messageHandlers.vantrel),
        page: await post(window.webkit.messageHandlers.vantrel),
        relay: typeof window.webkit.messageHandlers['vantrel-relay'],
      };
      frame.remove();
      return seen;`);
    expect(seen.internals).toBe('undefined');
    expect(seen.frame).toContain("only the application's own pages");
    // The page itself is answered only through its internals object, whose relay the page cannot reach.
    expect(seen.page).toContain("only the application's own pages");
    expect(seen.relay).toBe('undefined');
    expect(await shell.invoke('frontend_ready')).toEqual({ ok: true, value: null });
  });
});

describe('pages not served from the catalogue', () => {
  let server: Server;
  let hits = 0;

  beforeAll(async () => {
    server = createServer((_req, res) => {
      hits += 1;
      res.end('<!doctype html><title>remote</title>');
    });
    await new Promise<void>((r) => server.listen(0, '127.0.0.1', () => r()));
  });
  afterAll(() => new Promise<void>((r) => server.close(() => r())));

  it('are never navigated to', async () => {
    const { port } = server.address() as { port: number };
    await shell.execute('location.assign(a[0])', `http://127.0.0.1:${port}/`);
    await new Promise((r) => setTimeout(r, 1000));
    expect(await shell.url()).toBe(START_URL);
    expect(hits).toBe(0);
  });

  it('get no answer from the shell', async () => {
    await shell.navigate('about:blank');
    expect(await shell.url()).toBe('about:blank');
    const outcome = await shell.execute<{ ok: boolean; error?: string }>(`
      try {
        const value = await window.webkit.messageHandlers.vantrel.postMessage(
          JSON.stringify({ cmd: 'read_credential', args: { name: 'pellorn-lm-key' } }));
        return { ok: true, value };
      } catch (e) { return { ok: false, error: String(e && e.message || e) }; }`);
    expect(outcome.ok).toBe(false);
    expect(outcome.error).toContain("only the application's own pages");
    await shell.navigate(START_URL);
  });
});
