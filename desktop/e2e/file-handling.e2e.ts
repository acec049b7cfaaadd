import { mkdir, readFile, truncate, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { parseDocument, stringifyDocument } from '@vantrel/document';
import { useDesktopSession } from './support/desktopSession';
import { answerDialog } from './support/dialogs';
import { testDocument } from './support/documents';
import { dismissMessage, waitForEditor } from './support/editor';
import { waitForFile } from './support/files';
import { findWindow, pressKeys, typeText, waitForTitle } from './support/keys';
import { sleep, waitFor } from './support/processes';
import { launchShell } from './support/shell';
import type { WebDriverSession } from './support/webdriver';

// One run started as `vantrel designs/alpha.vantrel`, driven as a user would: tabs and the window
// title, Save As names, a second file of the open document, and files that do not open.
const desktop = useDesktopSession();
let shell: WebDriverSession;
let window: string;
let designs: string;

const alpha = testDocument('doc-alpha', 'alpha', { a1: { type: 'server', x: 100, y: 100, label: 'alpha node' } });
const beta = testDocument('doc-beta', 'beta', { b1: { type: 'database', x: 100, y: 100, label: 'beta node' } });
const at = (name: string) => join(designs, name);

beforeAll(async () => {
  designs = join(desktop.session.root, 'designs');
  await mkdir(designs);
  await writeFile(at('alpha.vantrel'), stringifyDocument(alpha));
  await writeFile(at('beta.vantrel'), stringifyDocument(beta));
  shell = await launchShell(desktop.session, { args: ['designs/alpha.vantrel'], cwd: desktop.session.root });
  window = await findWindow(desktop.session, '.*vantrel');
});

afterAll(() => shell?.close());

const clickTab = (name: string) =>
  shell.execute(`[...document.querySelectorAll('.tab')].find((t) => t.querySelector('.tab-name').textContent === a[0]).click();`, name);

const labelsAre = (what: string, labels: string[]) =>
  waitForEditor(shell, what, (v) => JSON.stringify(v.labels) === JSON.stringify(labels));

/** Answers the save dialog with a bare name typed over the offered one, in the folder it starts in. */
async function saveAsTyped(name: string) {
  await pressKeys(desktop.session, window, 'ctrl+shift+s');
  await answerDialog(desktop.session, 'Save', name);
}

it('titles the window after the open document\'s file through tab switches, and "vantrel" without one', async () => {
  await labelsAre('alpha', ['alpha node']);
  await waitForTitle(desktop.session, window, 'alpha.vantrel — vantrel');
  await pressKeys(desktop.session, window, 'ctrl+o');
  await answerDialog(desktop.session, 'Open', at('beta.vantrel'));
  await labelsAre('beta', ['beta node']);
  await waitForTitle(desktop.session, window, 'beta.vantrel — vantrel');

  await clickTab('alpha');
  await labelsAre('alpha again', ['alpha node']);
  await waitForTitle(desktop.session, window, 'alpha.vantrel — vantrel');
  await pressKeys(desktop.session, window, 'ctrl+n');
  await labelsAre('the new diagram', []);
  await waitForTitle(desktop.session, window, 'vantrel');
  await clickTab('beta');
  await labelsAre('beta again', ['beta node']);
  await waitForTitle(desktop.session, window, 'beta.vantrel — vantrel');
});

it('Save As starts in the folder of the document\'s file, and a name typed without extension gets ".vantrel"', async () => {
  await saveAsTyped('gamma');
  const written = await waitForFile(at('gamma.vantrel'));
  expect(parseDocument(written.toString('utf8'))).toEqual(beta);
  await waitForTitle(desktop.session, window, 'gamma.vantrel — vantrel');
});

it('asks before replacing the file that name makes; "Cancel" goes back to the chooser', async () => {
  await saveAsTyped('alpha');
  let question = await findWindow(desktop.session, 'Replace file');
  await sleep(300);
  await pressKeys(desktop.session, question, 'Return');  // Cancel is the default
  const chooser = await findWindow(desktop.session, 'Save');
  await sleep(300);
  await pressKeys(desktop.session, chooser, 'Escape');
  await sleep(500);
  expect(await readFile(at('alpha.vantrel'), 'utf8')).toBe(stringifyDocument(alpha));

  await saveAsTyped('alpha');
  question = await findWindow(desktop.session, 'Replace file');
  await sleep(300);
  await pressKeys(desktop.session, question, 'alt+r');
  await waitFor('alpha.vantrel replaced', async () =>
    (await readFile(at('alpha.vantrel'), 'utf8')) === stringifyDocument(beta) ? true : undefined);
  await waitForTitle(desktop.session, window, 'alpha.vantrel — vantrel');
});

/** The names of the stored versions of a document, read from the page's database. */
const versionNames = (id: string) =>
  shell.execute<string[]>(
    `return await new Promise((resolve, reject) => {
       const open = indexedDB.open('pellorn');
       open.onerror = () => reject(open.error);
       open.onsuccess = () => {
         const all = open.result.transaction('versions').objectStore('versions').getAll();
         all.onsuccess = () => resolve(all.result.filter((v) => v.docId === a[0]).map((v) => v.name));
       };
     });`,
    id,
  );

it('opens another file of the open document as one undo step, and keeps the library copy as a version', async () => {
  const copy = testDocument(beta.id, 'beta copy', { c1: { type: 'queue', x: 100, y: 100, label: 'copy node' } });
  await writeFile(at('beta-copy.vantrel'), stringifyDocument(copy));
  await pressKeys(desktop.session, window, 'ctrl+a', 'ctrl+c', 'ctrl+v');
  await labelsAre('the pasted edit', ['beta node', 'beta node']);

  await pressKeys(desktop.session, window, 'ctrl+o');
  await answerDialog(desktop.session, 'Open', at('beta-copy.vantrel'));
  await labelsAre('the copy', ['copy node']);
  expect(await versionNames(beta.id)).toContain('before opening beta-copy.vantrel');
  await pressKeys(desktop.session, window, 'ctrl+z');
  await labelsAre('the edit back', ['beta node', 'beta node']);
});

it.each([
  ['a document from a newer version', 'future.vantrel', 'That file was made by a newer version of vantrel.'],
  ['a file over the size limit', 'huge.vantrel', 'That file is too large to open: it is 80.0 MB and files of at most 64 MB are opened.'],
  ['a file that is no document', 'notes.vantrel', "That file isn't a valid vantrel document."],
])('says by name why %s does not open, and keeps the open document', async (_case, name, body) => {
  await writeFile(at('future.vantrel'), JSON.stringify({ ...alpha, docVersion: 2 }));
  await writeFile(at('notes.vantrel'), 'shopping list');
  await writeFile(at('huge.vantrel'), '');
  await truncate(at('huge.vantrel'), 80_000_000);
  await pressKeys(desktop.session, window, 'ctrl+o');
  await answerDialog(desktop.session, 'Open', at(name));
  const shown = await waitForEditor(shell, 'the message', (v) => v.message !== null);
  expect(shown.message).toEqual({ title: `Couldn't open “${name}”`, body });
  expect(shown.labels).toEqual(['beta node', 'beta node']);
  await dismissMessage(shell);
});

it('says a folder named on the command line cannot be read', async () => {
  await mkdir(at('folder.vantrel'));
  const second = await launchShell(desktop.session, { args: ['designs/folder.vantrel'], cwd: desktop.session.root });
  try {
    const shown = await waitFor('the message', async () => {
      const text = await second.execute<string | null>("return document.querySelector('.modal')?.textContent ?? null");
      return text ?? undefined;
    });
    expect(shown).toContain('Couldn\'t open “folder.vantrel”');
    expect(shown).toContain("That file can't be read: Is a directory.");
  } finally {
    await second.close();
  }
});
