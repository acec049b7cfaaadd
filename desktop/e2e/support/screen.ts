import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import type { DesktopSession } from './session';

const run = promisify(execFile);

/**
 * What the X server shows of a window, as a PNG: the pixels the user sees, composited by WebKit and GTK.
 * (WebKitWebDriver's screenshot did not answer for a 10,000-node canvas.)
 */
export async function windowShot(session: DesktopSession, window: string): Promise<Buffer> {
  const { stdout } = await run('import', ['-window', window, 'png:-'], { env: session.env, encoding: 'buffer', maxBuffer: 64 << 20 });
  return stdout;
}
