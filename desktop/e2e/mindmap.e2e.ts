import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, expect, it } from 'vitest';
import { parseDocument, stringifyDocument, type Document } from '@vantrel/document';
import { useDesktopSession } from './support/desktopSession';
import { findWindow, pressKeys, typeText, waitForTitle } from './support/keys';
import { waitFor } from './support/processes';
import { launchShell } from './support/shell';
import type { WebDriverSession } from './support/webdriver';

const desktop = useDesktopSession();
let shell: WebDriverSession | undefined;
afterAll(() => shell?.close());

const map: Document = {
  docVersion: 1,
  id: 'desktop-map',
  name: 'desktop map',
  kind: 'mindmap',
  nodes: {},
  edges: {},
  mind: { root: { text: 'Checkout', parent: null, order: 0 }, pay: { text: 'Payments', parent: 'root', order: 1 } },
  meta: { createdAt: '2026-01-01T00:00:00.000Z', modifiedAt: '2026-01-01T00:00:00.000Z' },
};

const topics = (s: WebDriverSession) =>
  s.execute<string[] | null>(
    "return document.querySelector('.mindmap-canvas') ? [...document.querySelectorAll('.mind-text')].map((t) => t.textContent) : null",
  );

it('opens a mindmap file on the mindmap canvas, takes real keys and saves the new topics back', async () => {
  await mkdir(join(desktop.session.root, 'designs'));
  const file = join(desktop.session.root, 'designs', 'map.vantrel');
  await writeFile(file, stringifyDocument(map));
  shell = await launchShell(desktop.session, { args: ['designs/map.vantrel'], cwd: desktop.session.root });
  const s = shell;
  const window = await findWindow(desktop.session, '.*vantrel');
  await waitFor('the mindmap', async () => ((await topics(s))?.join() === 'Checkout,Payments' ? true : undefined));
  await waitForTitle(desktop.session, window, 'map.vantrel — vantrel');

  await s.click('.mind-card');
  await pressKeys(desktop.session, window, 'Tab');
  await waitFor('the topic editor', async () => ((await s.execute<boolean>("return !!document.querySelector('input.mind-edit')")) ? true : undefined));
  await typeText(desktop.session, 'Refunds');
  await pressKeys(desktop.session, window, 'Return', 'Escape');
  await waitFor('the new topics', async () => ((await topics(s))?.join() === 'Checkout,Payments,Refunds,…' ? true : undefined));

  const before = await readFile(file, 'utf8');
  await pressKeys(desktop.session, window, 'ctrl+s');
  const saved = await waitFor('the saved file', async () => {
    const text = await readFile(file, 'utf8');
    return text !== before ? parseDocument(text) : undefined;
  });
  const under = Object.values(saved.mind!).filter((t) => t.parent === 'pay').sort((a, b) => a.order - b.order);
  expect(under.map((t) => t.text)).toEqual(['Refunds', '']);
});
