import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { parseDocument } from '@vantrel/document';
import { useDesktopSession } from './support/desktopSession';
import { answerDialog } from './support/dialogs';
import { testDocument } from './support/documents';
import { dismissMessage, waitForEditor } from './support/editor';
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

it('a file chosen in the page\'s file input (what "Open .vantrel…" opens) is imported, a non-document refused', async () => {
  const before = await waitForEditor(shell, 'the editor', (v) => v.labels.length > 0);
  const invalid = join(desktop.session.root, 'not-a-diagram.vantrel');
  await writeFile(invalid, 'plain words');
  await shell.chooseFile('.topbar input[type=file]', invalid);
  const failed = await waitForEditor(shell, 'the import failure', (v) => v.message !== null);
  expect(failed.message).toEqual({ title: 'Import failed', body: 'Not a valid vantrel document.' });
  expect(failed.labels).toEqual(before.labels);
  await dismissMessage(shell);

  const path = join(desktop.session.root, 'imported.vantrel');
  await writeFile(path, JSON.stringify(testDocument('imported-doc', 'imported', { q: { type: 'queue', x: 80, y: 80, label: 'mailbox' } })));
  await shell.chooseFile('.topbar input[type=file]', path);
  await waitForEditor(shell, 'the imported document', (v) => v.labels.includes('mailbox'));
  expect(await shell.execute<string>("return document.querySelector('.topbar input[type=file]').value")).toBe('');
});
