import { createServer } from 'node:net';
import { startService, waitFor, type Service } from './processes';

async function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address() as { port: number };
      server.close(() => resolve(port));
    });
  });
}

export interface InvokeOutcome {
  ok: boolean;
  value?: unknown;
  error?: string;
}

/** A W3C WebDriver session on WebKitWebDriver that drives one run of a program. */
export class WebDriverSession {
  private constructor(
    private readonly driver: Service,
    private readonly base: string,
    readonly id: string,
  ) {}

  static async start(opts: { binary: string; args: string[]; env: Record<string, string>; cwd?: string }): Promise<WebDriverSession> {
    const port = await freePort();
    // The program inherits the driver's working folder: relative paths and the save dialog start there.
    const driver = startService('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], { env: opts.env, cwd: opts.cwd });
    const base = `http://127.0.0.1:${port}`;
    try {
      await waitFor('WebKitWebDriver', async () => {
        if (driver.child.exitCode !== null) throw new Error(driver.output());
        try {
          return (await fetch(`${base}/status`)).ok ? true : undefined;
        } catch {
          return undefined;
        }
      });
      const created = await request(base, 'POST', '/session', {
        capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: opts.binary, args: opts.args } } },
      });
      return new WebDriverSession(driver, base, (created as { sessionId: string }).sessionId);
    } catch (e) {
      await driver.stop();
      throw new Error(`${(e as Error).message}\n${driver.output()}`);
    }
  }

  private call(method: string, path: string, body?: unknown): Promise<unknown> {
    return request(this.base, method, `/session/${this.id}${path}`, body);
  }

  url(): Promise<string> {
    return this.call('GET', '/url') as Promise<string>;
  }
  title(): Promise<string> {
    return this.call('GET', '/title') as Promise<string>;
  }
  navigate(url: string): Promise<unknown> {
    return this.call('POST', '/url', { url });
  }
  windowRect(): Promise<{ x: number; y: number; width: number; height: number }> {
    return this.call('GET', '/window/rect') as Promise<{ x: number; y: number; width: number; height: number }>;
  }

  private async element(selector: string): Promise<string> {
    const found = (await this.call('POST', '/element', { using: 'css selector', value: selector })) as Record<string, string>;
    return Object.values(found)[0];
  }

  /** Clicks the first element matching a CSS selector with the driver's real pointer, at its centre. */
  async click(selector: string): Promise<void> {
    await this.call('POST', `/element/${await this.element(selector)}/click`, {});
  }

  /**
   * Chooses a file for the page's file input matched by `selector`, as WebDriver does: a page under
   * automation never shows the file chooser itself.
   */
  async chooseFile(selector: string, path: string): Promise<void> {
    await this.call('POST', `/element/${await this.element(selector)}/value`, { text: path });
  }

  /** Moves the driver's real pointer to a point of the page (CSS pixels), pressing and releasing it there if `click`. */
  async pointerAt(x: number, y: number, opts: { click?: boolean } = {}): Promise<void> {
    const move = { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 };
    const press = opts.click ? [{ type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] : [];
    await this.call('POST', '/actions', {
      actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [move, ...press] }],
    });
  }

  /** Runs a function body in the page and answers its (awaited) result. */
  async execute<T>(body: string, ...args: unknown[]): Promise<T> {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (async (...a) => { ${body} })(...Array.prototype.slice.call(arguments, 0, -1)))
        .then((value) => done({ ok: true, value }), (e) => done({ ok: false, error: String(e && e.message || e) }));`;
    const outcome = (await this.call('POST', '/execute/async', { script, args })) as InvokeOutcome;
    if (!outcome.ok) throw new Error(`page script failed: ${outcome.error}`);
    return outcome.value as T;
  }

  /** Calls the shell from the page through its internals object; never throws for a refusal. */
  invoke(cmd: string, args?: unknown): Promise<InvokeOutcome> {
    return this.execute<InvokeOutcome>(
      `try { return { ok: true, value: await window.__VANTREL_INTERNALS__.invoke(a[0], a[1]) }; }
       catch (e) { return { ok: false, error: String(e && e.message || e) }; }`,
      cmd,
      args,
    );
  }

  /** What the driver and the program it started wrote to their standard output and error so far. */
  output(): string {
    return this.driver.output();
  }

  /** Ends the session (which closes the program) and the driver. */
  async close(): Promise<void> {
    try {
      await this.call('DELETE', '');
    } finally {
      await this.driver.stop();
    }
  }
}

async function request(base: string, method: string, path: string, body?: unknown): Promise<unknown> {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? undefined : { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const json = (await response.json()) as { value: unknown };
  if (!response.ok) {
    const v = json.value as { error?: string; message?: string };
    throw new Error(`WebDriver ${method} ${path}: ${v?.error} ${v?.message}`);
  }
  return json.value;
}
