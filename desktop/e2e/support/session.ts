import { execFile } from 'node:child_process';
import { mkdtemp, rm, chmod } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { startService, waitFor, type Service } from './processes';

const run = promisify(execFile);

/** A private desktop session: its own bus, home folders and optionally a Secret Service. */
export interface DesktopSession {
  env: Record<string, string>;
  root: string;
  stop(): Promise<void>;
}

async function startBus(root: string): Promise<{ bus: Service; address: string }> {
  const bus = startService('dbus-daemon', ['--session', '--nofork', '--nopidfile', `--address=unix:path=${join(root, 'bus')}`, '--print-address=1']);
  const address = await waitFor('the session bus', () => {
    if (bus.child.exitCode !== null) throw new Error(bus.output());
    const line = bus.output().split('\n').find((l) => l.startsWith('unix:'));
    return line?.trim();
  });
  return { bus, address };
}

async function hasOwner(env: Record<string, string>, name: string): Promise<boolean> {
  const { stdout } = await run('dbus-send', ['--session', '--dest=org.freedesktop.DBus', '--print-reply',
    '/org/freedesktop/DBus', 'org.freedesktop.DBus.NameHasOwner', `string:${name}`], { env });
  return /boolean true/.test(stdout);
}

/**
 * Everything the shell reads from its environment points into a fresh temporary folder, so a
 * test never touches the user's data, keyring or bus.
 */
export async function startSession(opts: { display: string; secrets?: boolean }): Promise<DesktopSession> {
  const root = await mkdtemp(join(tmpdir(), 'vantrel-e2e-'));
  const runtime = join(root, 'runtime');
  await run('mkdir', ['-p', runtime, join(root, 'data'), join(root, 'cache'), join(root, 'config')]);
  await chmod(runtime, 0o700);
  const { bus, address } = await startBus(root);
  const env: Record<string, string> = {
    PATH: process.env.PATH ?? '/usr/bin:/bin',
    HOME: root,
    DISPLAY: opts.display,
    GDK_BACKEND: 'x11',
    NO_AT_BRIDGE: '1',
    DBUS_SESSION_BUS_ADDRESS: address,
    XDG_RUNTIME_DIR: runtime,
    XDG_DATA_HOME: join(root, 'data'),
    XDG_CACHE_HOME: join(root, 'cache'),
    XDG_CONFIG_HOME: join(root, 'config'),
  };
  const services: Service[] = [bus];
  if (opts.secrets) {
    const keyring = startService('gnome-keyring-daemon', ['--foreground', '--unlock', '--components=secrets'], {
      env,
      stdio: ['pipe', 'pipe', 'pipe'],
    });
    keyring.child.stdin?.end('vantrel-e2e\n');
    services.push(keyring);
    await waitFor('the Secret Service', async () => {
      if (keyring.child.exitCode !== null) throw new Error(keyring.output());
      return (await hasOwner(env, 'org.freedesktop.secrets')) ? true : undefined;
    });
  }
  return {
    env,
    root,
    stop: async () => {
      for (const s of services.reverse()) await s.stop();
      // A web process that outlived its shell by a moment may still be writing its caches here.
      await rm(root, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
    },
  };
}
