import { existsSync } from 'node:fs';
import { startService, waitFor, type Service } from './processes';

export interface Display {
  /** The value for DISPLAY, e.g. ":93". */
  name: string;
  stop(): Promise<void>;
}

/** Starts Xvfb on the first free display number from a random start, loopback socket only. */
export async function startDisplay(): Promise<Display> {
  const first = 90 + Math.floor(Math.random() * 400);
  for (let n = first; n < first + 50; n++) {
    if (existsSync(`/tmp/.X11-unix/X${n}`) || existsSync(`/tmp/.X${n}-lock`)) continue;
    const xvfb: Service = startService('Xvfb', [`:${n}`, '-screen', '0', '1920x1080x24', '-nolisten', 'tcp', '-noreset']);
    try {
      await waitFor(`Xvfb :${n}`, () => {
        if (xvfb.child.exitCode !== null) throw new Error(xvfb.output());
        return existsSync(`/tmp/.X11-unix/X${n}`) ? true : undefined;
      }, 10000);
      return { name: `:${n}`, stop: () => xvfb.stop() };
    } catch {
      await xvfb.stop();  // lost a race for this number: try the next one
    }
  }
  throw new Error('no free X display number');
}
