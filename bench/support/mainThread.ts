import type { Page } from 'playwright-core';

/**
 * A reader of the page's main-thread work so far, in ms (Chromium's TaskDuration metric): the
 * difference of two readings is the work done in between, which a frame gap capped by the display's
 * refresh cannot show.
 */
export async function mainThreadMeter(page: Page): Promise<() => Promise<number>> {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  return async () => {
    const { metrics } = (await cdp.send('Performance.getMetrics')) as { metrics: { name: string; value: number }[] };
    return (metrics.find((m) => m.name === 'TaskDuration')?.value ?? 0) * 1000;
  };
}
