import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { stringifyDocument, type Document } from '@vantrel/document';
import { useDesktopSession } from './support/desktopSession';
import { testDocument } from './support/documents';
import { editorView, type EditorView } from './support/editor';
import { findWindow, pressKeys } from './support/keys';
import { waitFor } from './support/processes';
import { launchShell } from './support/shell';
import type { WebDriverSession } from './support/webdriver';

// The shell's file size limit seen from the window: a file just under it opens, and a save that
// would pass it says so and leaves the file as it was, so the file still opens.
const desktop = useDesktopSession();
let shell: WebDriverSession;
let window: string;
let path: string;
let onDisk: string;

/** The shell's limit on a text file it reads or writes. */
const LIMIT = 64_000_000;

/** Two nodes, one carrying notes that bring the file to `bytes`. */
function documentOf(bytes: number): Document {
  const doc = (notes: string) =>
    testDocument('near-limit', 'near limit', {
      big: { type: 'server', x: 100, y: 100, label: 'big', notes },
      small: { type: 'database', x: 400, y: 100, label: 'small' },
    });
  const frame = Buffer.byteLength(stringifyDocument(doc('x')));
  return doc('x'.repeat(1 + bytes - frame));
}

beforeAll(async () => {
  await mkdir(join(desktop.session.root, 'designs'));
  path = join(desktop.session.root, 'designs', 'near-limit.vantrel');
  onDisk = stringifyDocument(documentOf(LIMIT - 50));
  expect(Buffer.byteLength(onDisk)).toBe(LIMIT - 50);
  await writeFile(path, onDisk);
  shell = await launchShell(desktop.session, { args: ['designs/near-limit.vantrel'], cwd: desktop.session.root });
  window = await findWindow(desktop.session, '.*vantrel');
}, 240_000);

afterAll(() => shell?.close());

/** Reading, parsing and writing a text this large takes the page a while. */
const waitForEditor = (what: string, test: (v: EditorView) => boolean) =>
  waitFor(what, async () => {
    const v = await editorView(shell);
    return v && test(v) ? v : undefined;
  }, 240_000);

it('opens a file just under the limit, and refuses to save it past the limit, keeping the file', async () => {
  await waitForEditor('the file just under the limit', (v) => v.labels.join() === 'big,small');
  await shell.execute(`
    const label = [...document.querySelectorAll('.node-label')].find((l) => l.textContent === 'small');
    label.closest('.node').id = 'small-node';`);
  await shell.click('#small-node .node-rect');
  await pressKeys(desktop.session, window, 'ctrl+c', 'ctrl+v');
  await waitForEditor('one more node', (v) => v.labels.length === 3);

  await pressKeys(desktop.session, window, 'ctrl+s');
  const shown = await waitForEditor('the save message', (v) => v.message !== null);
  expect(shown.message).toEqual({
    title: "Couldn't save file",
    body: 'The document could not be written to near-limit.vantrel: it is 64.1 MB and files of at most 64 MB are saved.',
  });
  expect(await readFile(path, 'utf8')).toBe(onDisk);
}, 480_000);
