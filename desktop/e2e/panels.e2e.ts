import { afterAll, expect, it } from 'vitest';
import { useDesktopSession } from './support/desktopSession';
import { launchShell } from './support/shell';
import { waitFor } from './support/processes';
import type { WebDriverSession } from './support/webdriver';

const desktop = useDesktopSession();
let shell: WebDriverSession | undefined;

afterAll(() => shell?.close());

const labels = (s: WebDriverSession) =>
  s.execute<string[] | null>(
    "return document.querySelector('.canvas') ? [...document.querySelectorAll('.node-label')].map((l) => l.textContent) : null",
  );

it('a palette component clicked inside the shell becomes a selected node on the canvas', async () => {
  shell = await launchShell(desktop.session);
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
