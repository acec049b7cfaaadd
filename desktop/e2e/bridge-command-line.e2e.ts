import { mkdir, readFile, stat, utimes, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { parseDocument, stringifyDocument } from '@vantrel/document';
import { useDesktopSession } from './support/desktopSession';
import { acceptSaveDialog } from './support/dialogs';
import { testDocument } from './support/documents';
import { editorView, waitForEditor } from './support/editor';
import { waitForFile } from './support/files';
import { findWindow, pressKeys, waitForTitle } from './support/keys';
import { sleep, waitFor } from './support/processes';
import { launchShell, START_URL } from './support/shell';
import type { WebDriverSession } from './support/webdriver';

// One run started as `vantrel designs/file.vantrel` from the session's folder: the hand-off, Save back
// to that file, the page's own keys, and what a reload does (and does not) bring back.
const desktop = useDesktopSession();
let shell: WebDriverSession;
let window: string;
let filePath: string;

// Far from the origin, so only a fitted view shows the nodes.
const fileDoc = testDocument('from-the-command-line', 'file doc', {
  a1: { type: 'server', x: 4000, y: 3000, label: 'far api' },
  b2: { type: 'database', x: 4400, y: 3300, label: 'far db' },
});
const canonical = stringifyDocument(fileDoc);

beforeAll(async () => {
  await mkdir(join(desktop.session.root, 'designs'));
  filePath = join(desktop.session.root, 'designs', 'file.vantrel');
  await writeFile(filePath, canonical);
  shell = await launchShell(desktop.session, { args: ['designs/file.vantrel'], cwd: desktop.session.root });
  // Titled "vantrel" or already after the file: the first test waits for the file's title.
  window = await findWindow(desktop.session, '.*vantrel');
});

afterAll(() => shell?.close());

it('opens the named document in its own tab, titles the window after the file and fits the view', async () => {
  const shown = await waitForEditor(shell, 'the handed-over document', (v) => v.labels.includes('far api'));
  expect(shown.tabs.filter((t) => t.active)).toEqual([{ name: 'file doc', active: true }]);
  expect(shown.message).toBeNull();
  await waitForTitle(desktop.session, window, 'file.vantrel — vantrel');
  const inside = () => shell.execute<boolean>(`
    const frame = document.querySelector('svg.canvas').getBoundingClientRect();
    return [...document.querySelectorAll('.node-label')].every((l) => {
      const r = l.getBoundingClientRect();
      return r.left >= frame.left && r.right <= frame.right && r.top >= frame.top && r.bottom <= frame.bottom;
    });`);
  await waitFor('the fitted view', async () => ((await inside()) ? true : undefined));
});

it('hands Ctrl+A, Delete and Ctrl+Z to the page, and Ctrl+S writes the unchanged file back byte for byte', async () => {
  await pressKeys(desktop.session, window, 'ctrl+a', 'Delete');
  await waitForEditor(shell, 'the deleted nodes', (v) => v.labels.length === 0);
  await pressKeys(desktop.session, window, 'ctrl+z');
  await waitForEditor(shell, 'the nodes back', (v) => v.labels.length === 2);

  const old = new Date('2001-01-01T00:00:00Z');
  await utimes(filePath, old, old);
  await pressKeys(desktop.session, window, 'ctrl+s');
  await waitFor('the file written', async () => ((await stat(filePath)).mtimeMs > old.getTime() ? true : undefined));
  expect(await readFile(filePath, 'utf8')).toBe(canonical);
  // Written without asking: no save dialog came up.
  await sleep(300);
  await expect(findWindow(desktop.session, 'Save', 500)).rejects.toThrow();
});

it('after a reload hands nothing over again, and Save asks with the new document\'s default name', async () => {
  await pressKeys(desktop.session, window, 'ctrl+n');
  const created = await waitForEditor(shell, 'the new document', (v) => v.tabs.some((t) => t.active && t.name === 'untitled architecture'));
  expect(created.labels).toEqual([]);
  const newId = await waitFor('the new document recorded as last opened', async () => {
    const id = await shell.execute<string | null>("return localStorage.getItem('pellorn-last-doc')");
    return id && id !== fileDoc.id ? id : undefined;
  });

  await shell.navigate(START_URL);
  await waitForEditor(shell, 'the reloaded editor', (v) => v.tabs.length > 0);
  await sleep(1500);  // time enough for a hand-off, were one coming
  const reloaded = (await editorView(shell))!;
  expect(reloaded.tabs.filter((t) => t.active)).toEqual([{ name: 'untitled architecture', active: true }]);
  expect(reloaded.labels).toEqual([]);
  expect(reloaded.message).toBeNull();
  expect(await shell.execute<string | null>("return localStorage.getItem('pellorn-last-doc')")).toBe(newId);

  // The program runs in the session's folder, where the save dialog starts.
  await pressKeys(desktop.session, window, 'ctrl+s');
  await acceptSaveDialog(desktop.session);
  const target = join(desktop.session.root, 'untitled-architecture.vantrel');
  const text = (await waitForFile(target)).toString('utf8');
  const saved = parseDocument(text);
  expect([saved.id, saved.name]).toEqual([newId, 'untitled architecture']);
  expect(stringifyDocument(saved)).toBe(text);
  await waitForTitle(desktop.session, window, 'untitled-architecture.vantrel — vantrel');
});
