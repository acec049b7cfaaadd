import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { parseDocument } from '@vantrel/document';
import { useDesktopSession } from './support/desktopSession';
import { answerDialog } from './support/dialogs';
import { waitForEditor } from './support/editor';
import { waitForFile } from './support/files';
import { findWindow, waitForTitle } from './support/keys';
import { launchShell } from './support/shell';
import type { WebDriverSession } from './support/webdriver';

// The editor's top bar inside the real window: the web-only items stay out, Save asks the native dialog.
const desktop = useDesktopSession();
let shell: WebDriverSession;
let window: string;

beforeAll(async () => {
  shell = await launchShell(desktop.session, { cwd: desktop.session.root });
  window = await findWindow(desktop.session);
});
afterAll(() => shell?.close());

/** The File menu's rows as the page shows them, "—" for a divider. */
const fileMenuRows = (s: WebDriverSession) =>
  s.execute<string[]>(`
    [...document.querySelectorAll('.topbar .btn')].find((b) => b.textContent === 'File').click();
    await new Promise((r) => setTimeout(r, 100));
    return [...document.querySelectorAll('.file-menu > *')].map((el) =>
      el.classList.contains('ctx-divider') ? '—' : el.firstChild.textContent);`);

it('leaves Share link and its divider out of the File menu', async () => {
  await waitForEditor(shell, 'the editor', (v) => v.labels.length > 0);
  expect(await fileMenuRows(shell)).toEqual(['Save as .vantrel', 'Open .vantrel…', '—', 'Export JSON', 'Export PNG', 'Export JPG', 'Export SVG']);
});

it('"Save as .vantrel" asks through the save dialog and writes the canonical document there', async () => {
  const name = await shell.execute<string>(`
    const entry = [...document.querySelectorAll('.file-menu .ctx-item')].find((b) => b.firstChild.textContent === 'Save as .vantrel');
    entry.click();
    return document.querySelector('.doc-name').value;`);
  const target = join(desktop.session.root, 'from-the-bar.vantrel');
  await answerDialog(desktop.session, 'Save', target);
  const written = parseDocument((await waitForFile(target)).toString('utf8'));
  expect(written.name).toBe(name);
  await waitForTitle(desktop.session, window, 'from-the-bar.vantrel — vantrel');

  // Asked again though the document now has a file: this entry is Save As, never a silent Save.
  await shell.execute(`
    [...document.querySelectorAll('.topbar .btn')].find((b) => b.textContent === 'File').click();
    await new Promise((r) => setTimeout(r, 100));
    [...document.querySelectorAll('.file-menu .ctx-item')].find((b) => b.firstChild.textContent === 'Save as .vantrel').click();`);
  const second = join(desktop.session.root, 'second.vantrel');
  await answerDialog(desktop.session, 'Save', second);
  expect(parseDocument((await waitForFile(second)).toString('utf8')).name).toBe(name);

  // The wordmark stores the document and stays in the editor.
  await shell.execute("document.querySelector('.topbar .wm').click();");
  await new Promise((r) => setTimeout(r, 300));
  expect(await shell.execute<boolean>("return !!document.querySelector('.topbar') && !!document.querySelector('svg.canvas')")).toBe(true);
});
