import { afterAll, beforeAll } from 'vitest';
import { launchChromium, type RunningBrowser } from './browser';
import { serveDist, type RunningServer } from './staticServer';

export interface DistSuite {
  server: RunningServer;
  chrome: RunningBrowser;
}

/** One static server of web/dist and one Chromium for the test file, closed after its last test. */
export function useDistSuite(): DistSuite {
  const suite = {} as DistSuite;
  beforeAll(async () => {
    suite.server = await serveDist();
    suite.chrome = await launchChromium();
  });
  afterAll(async () => {
    await suite.chrome?.close();
    await suite.server?.close();
  });
  return suite;
}
