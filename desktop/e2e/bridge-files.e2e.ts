import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { parseDocument, stringifyDocument } from '@vantrel/document';
import { useDesktopSession } from './support/desktopSession';
import { acceptSaveDialog, answerDialog } from './support/dialogs';
import { testDocument } from './support/documents';
import { dismissMessage, editorView, waitForEditor } from './support/editor';
import { waitForFile } from './support/files';
import { findWindow, pressKeys, waitForTitle, windowTitle } from './support/keys';
import { waitFor } from './support/processes';
import { launchShell } from './support/shell';
import type { WebDriverSession } from './support/webdriver';

// One run started with a missing document on the command line, then driven through the File menu and
// the native dialogs: Open…, Save back to a JSON export, Save As…, the image exports.
const desktop = useDesktopSession();
let shell: WebDriverSession;
let window: string;

const exported = testDocument('exported-doc', 'json export', {
  a1: { type: 'server', x: 100, y: 100, label: 'gateway' },
  b2: { type: 'database', x: 400, y: 100, label: 'orders' },
});

beforeAll(async () => {
  await writeFile(join(desktop.session.root, 'unchosen.vantrel'), JSON.stringify(exported));
  shell = await launchShell(desktop.session, { args: ['missing.vantrel'], cwd: desktop.session.root });
  window = await findWindow(desktop.session);
});

afterAll(() => shell?.close());

const openFailed = (name: string, body: string) => ({ title: `Couldn't open “${name}”`, body });

it('reports a missing command-line document and an invalid chosen one, keeping the open document', async () => {
  const first = await waitForEditor(shell, 'the message', (v) => v.message !== null && v.labels.length > 0);
  expect(first.message).toEqual(openFailed('missing.vantrel', "That file doesn't exist."));
  await dismissMessage(shell);
  expect(await windowTitle(desktop.session, window)).toBe('vantrel');

  const invalid = join(desktop.session.root, 'invalid.vantrel');
  await writeFile(invalid, '{"docVersion": 1, "name": "no id"');
  await pressKeys(desktop.session, window, 'ctrl+o');
  await answerDialog(desktop.session, 'Open', invalid);
  const second = await waitForEditor(shell, 'the second message', (v) => v.message !== null);
  expect(second.message).toEqual(openFailed('invalid.vantrel', "That file isn't a valid vantrel document."));
  expect(second.labels).toEqual(first.labels);
  expect(second.tabs).toEqual(first.tabs);
  await dismissMessage(shell);
  expect(await windowTitle(desktop.session, window)).toBe('vantrel');
});

it('opens a JSON export through Open…, and Save writes the canonical document back to it', async () => {
  const path = join(desktop.session.root, 'diagram.vantrel.json');
  await writeFile(path, JSON.stringify(exported, null, 2));
  await pressKeys(desktop.session, window, 'ctrl+o');
  await answerDialog(desktop.session, 'Open', path);
  const shown = await waitForEditor(shell, 'the opened export', (v) => v.labels.includes('gateway'));
  expect(shown.tabs.filter((t) => t.active)).toEqual([{ name: 'json export', active: true }]);
  await waitForTitle(desktop.session, window, 'diagram.vantrel.json — vantrel');

  await pressKeys(desktop.session, window, 'ctrl+s');
  const canonical = stringifyDocument(exported);
  await waitFor('the canonical text', async () => ((await readFile(path, 'utf8')) === canonical ? true : undefined));
});

it('Save As… writes a new file and titles the window after it', async () => {
  const target = join(desktop.session.root, 'copy.vantrel');
  await pressKeys(desktop.session, window, 'ctrl+shift+s');
  await answerDialog(desktop.session, 'Save', target);
  const text = (await waitForFile(target)).toString('utf8');
  expect(parseDocument(text)).toEqual(exported);
  await waitForTitle(desktop.session, window, 'copy.vantrel — vantrel');
});

it.each([
  ['Export PNG', 5, 'json-export.png'],
  ['Export SVG', 6, 'json-export.svg'],
])('File ▸ %s saves the picture under the offered name', async (_item, downs, name) => {
  // F10 opens the menu bar on its first menu; Right moves to File; Down skips separators.
  await pressKeys(desktop.session, window, 'F10', 'Right', ...Array<string>(downs).fill('Down'), 'Return');
  await acceptSaveDialog(desktop.session);
  const bytes = await waitForFile(join(desktop.session.root, name));
  if (name.endsWith('.png')) {
    expect(bytes.subarray(0, 8)).toEqual(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]));
  } else {
    const svg = bytes.toString('utf8');
    expect(svg.startsWith('<svg')).toBe(true);
    expect(svg).toContain('gateway');
  }
});

it.each([
  ['reading a chosen file as binary', 'fs.read_file', () => ({ path: join(desktop.session.root, 'copy.vantrel') })],
  ['listing a folder', 'fs.read_dir', () => ({ path: desktop.session.root })],
  ['a file the user never chose', 'fs.read_text_file', () => ({ path: join(desktop.session.root, 'unchosen.vantrel') })],
  ['closing the window', 'window.close', () => ({})],
  ['moving the window', 'window.set_position', () => ({ x: 0, y: 0 })],
  ['a confirmation dialog', 'dialog.confirm', () => ({ message: 'sure?' })],
  ['a file: link', 'link.open_url', () => ({ url: 'file:///etc/passwd' })],
  ['an unknown command', 'no_such_command', () => ({})],
])('the page is refused %s', async (_case, cmd, args) => {
  const outcome = await shell.invoke(cmd, args());
  expect(outcome.ok).toBe(false);
  expect(outcome.error).toBeTruthy();
});

it('answers frontend_ready again with null and hands nothing over', async () => {
  expect(await shell.invoke('frontend_ready')).toEqual({ ok: true, value: null });
  const v = (await editorView(shell))!;
  expect(v.message).toBeNull();
  expect(v.labels).toContain('gateway');
});
