import { afterAll, beforeAll } from 'vitest';
import { launchChromium, type RunningBrowser } from './browser';
import { startSite, type RunningSite } from '../../../stand-ins/site/server';

export interface DistSuite {
  server: RunningSite;
  chrome: RunningBrowser;
}

/** One site stand-in serving web/dist and one Chromium for the test file, closed after its last test. */
export function useDistSuite(): DistSuite {
  const suite = {} as DistSuite;
  beforeAll(async () => {
    suite.server = await startSite();
    suite.chrome = await launchChromium();
  });
  afterAll(async () => {
    await suite.chrome?.close();
    await suite.server?.close();
  });
  return suite;
}
