import { afterAll, beforeAll, expect, it } from 'vitest';
import { startDisplay, type Display } from './support/display';
import { startSession, type DesktopSession } from './support/session';
import { launchShell } from './support/shell';
import { waitFor } from './support/processes';
import type { WebDriverSession } from './support/webdriver';

let display: Display;
let session: DesktopSession;
let shell: WebDriverSession | undefined;

beforeAll(async () => {
  display = await startDisplay();
  session = await startSession({ display: display.name });
});

afterAll(async () => {
  await shell?.close();
  await session?.stop();
  await display?.stop();
});

const labels = (s: WebDriverSession) =>
  s.execute<string[] | null>(
    "return document.querySelector('.canvas') ? [...document.querySelectorAll('.node-label')].map((l) => l.textContent) : null",
  );

it('a palette component clicked inside the shell becomes a selected node on the canvas', async () => {
  shell = await launchShell(session);
  const s = shell;
  const before = await waitFor('the editor with its palette', async () => {
    const ready = await s.execute<boolean>("return !!document.querySelector('.palette .pal-item') && !!document.querySelector('.canvas')");
    return ready ? await labels(s) : undefined;
  });

  // The first component of the first catalogue group (after the Structure and icon-pack sections).
  const label = await s.execute<string>(
    `const item = document.querySelectorAll('.palette .pal-section')[2].querySelector('.pal-item');
     item.click();
     return item.querySelector('.pal-label').textContent;`,
  );
  await waitFor('the placed node', async () => ((await labels(s))!.length === before!.length + 1 ? true : undefined));
  expect((await labels(s))!.filter((l) => l === label).length).toBe(before!.filter((l) => l === label).length + 1);
  expect(await s.execute<string>("return document.querySelector('.inspector .insp-label').value")).toBe(label);
});
