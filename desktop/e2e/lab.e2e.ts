import { afterAll, expect, it } from 'vitest';
import { startLabAgent, type RunningAgent } from '../../web/e2e/support/labAgent';
import { useDesktopSession } from './support/desktopSession';
import { launchShell } from './support/shell';
import { waitFor } from './support/processes';
import type { WebDriverSession } from './support/webdriver';

// The lab inside the shell: the page at vantrel://app runs the open diagram on the agent on loopback.
const desktop = useDesktopSession();
let shell: WebDriverSession | undefined;
let agent: RunningAgent | undefined;

afterAll(async () => {
  await shell?.close();
  await agent?.stop();
});

/** A page value for waitFor: the driver answers null for undefined. */
const value = async <T>(s: WebDriverSession, script: string) => (await s.execute<T | null>(script)) ?? undefined;

it('Run starts a live run on the local agent, with statistics and traffic dots', async () => {
  agent = await startLabAgent('vantrel://app');
  shell = await launchShell(desktop.session);
  const s = shell;
  await waitFor('the Run switch', () =>
    value<boolean>(s, `
      const b = document.querySelector('.lab-switch');
      if (!b || !document.querySelector('.canvas .node-label')) return undefined;
      b.click();
      return true;`));
  const live = await waitFor('the live panel with its components', () =>
    value<{ sub: string; rows: number }>(s, `
      const rows = document.querySelectorAll('.lab-row').length;
      const sub = document.querySelector('.lab-sub')?.textContent ?? '';
      return rows > 0 && / client: [1-9]\\d* ok/.test(sub) ? { sub, rows } : undefined;`));
  expect(live.sub).toMatch(/^live · \d+s · client: \d+ ok/);
  await waitFor('traffic dots', () =>
    value<boolean>(s, "return Number(document.querySelector('.token-layer')?.dataset.dots) > 0 ? true : undefined;"));
});
