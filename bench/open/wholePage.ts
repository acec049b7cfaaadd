// The whole-page profilers' setting: the site stand-in serving a build of the front end, and a headless
// Chromium for its pages.
import { chromium, type Browser } from 'playwright-core';
import { startSite, type RunningSite } from '../../stand-ins/site/server';

export interface WholePage {
  server: RunningSite;
  browser: Browser;
  close(): Promise<void>;
}

export async function startWholePage(root: string): Promise<WholePage> {
  const server = await startSite({ root });
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
  return {
    server,
    browser,
    close: async () => {
      await browser.close();
      await server.close();
    },
  };
}
