import { afterAll, beforeAll, expect, it } from 'vitest';
import { useDesktopSession } from './support/desktopSession';
import { findWindow, pressKeys, typeText } from './support/keys';
import { sleep, waitFor } from './support/processes';
import { launchShell } from './support/shell';
import type { WebDriverSession } from './support/webdriver';

// Each Edit item chosen with the menu in the real window, on the sample diagram: on the canvas it
// does what its key does in the page; in a text field it edits the text.
const desktop = useDesktopSession();
let shell: WebDriverSession;
let window: string;
let sample: number;

const EDIT_ITEMS = ['Undo', 'Redo', 'Cut', 'Copy', 'Paste', 'Delete', 'Select All'] as const;

/** Opens the Edit menu from the keyboard (F10, then past "vantrel" and "File") and chooses `item`. */
async function choose(item: (typeof EDIT_ITEMS)[number]) {
  const downs = EDIT_ITEMS.indexOf(item) + 1;  // separators are skipped
  await pressKeys(desktop.session, window, 'F10', 'Right', 'Right', ...Array<string>(downs).fill('Down'), 'Return');
}

interface Shown {
  nodes: number;
  selected: number;
  field: { value: string; selection: [number, number] } | null;
}

const shown = () =>
  shell.execute<Shown>(`
    const field = document.activeElement instanceof HTMLInputElement ? document.activeElement : null;
    return {
      nodes: document.querySelectorAll('.node-label').length,
      selected: document.querySelectorAll('.node-selected').length,
      field: field && { value: field.value, selection: [field.selectionStart, field.selectionEnd] },
    };`);

const until = (what: string, test: (s: Shown) => boolean) =>
  waitFor(what, async () => {
    const s = await shown();
    return test(s) ? s : undefined;
  });

beforeAll(async () => {
  shell = await launchShell(desktop.session);
  window = await findWindow(desktop.session);
  sample = (await until('the sample on the canvas', (s) => s.nodes > 0)).nodes;
});

afterAll(() => shell?.close());

it('Select All, Copy, Paste, Undo and Redo act on the diagram', async () => {
  await choose('Select All');
  await until('every node selected', (s) => s.selected === sample);
  await choose('Copy');
  await choose('Paste');
  await until('the pasted copy', (s) => s.nodes === 2 * sample);
  await choose('Undo');
  await until('the paste undone', (s) => s.nodes === sample);
  await choose('Redo');
  await until('the paste redone', (s) => s.nodes === 2 * sample);
});

it('Delete and Cut remove the selection; Paste brings a cut back', async () => {
  await choose('Select All');
  await choose('Delete');
  await until('everything deleted', (s) => s.nodes === 0);
  await choose('Undo');
  await until('the deletion undone', (s) => s.nodes === 2 * sample);
  await choose('Select All');
  await choose('Cut');
  await until('everything cut', (s) => s.nodes === 0);
  await choose('Paste');
  await until('the cut pasted', (s) => s.nodes === 2 * sample);
});

it('in a text field every item edits the text and leaves the diagram alone', async () => {
  await shell.execute("document.getElementById('palette-search').focus();");
  await typeText(desktop.session, 'kafka');
  await until('the typed text', (s) => s.field?.value === 'kafka');
  const before = await shown();

  await choose('Select All');
  await until('the text selected', (s) => s.field?.selection[0] === 0 && s.field.selection[1] === 5);
  await choose('Cut');
  await until('the text cut', (s) => s.field?.value === '');
  await choose('Paste');
  await until('the text pasted', (s) => s.field?.value === 'kafka');
  await choose('Undo');
  await until('the paste undone', (s) => s.field?.value === '');
  await choose('Redo');
  await until('the paste redone', (s) => s.field?.value === 'kafka');
  await choose('Select All');
  await choose('Copy');
  await choose('Delete');
  await until('the text deleted', (s) => s.field?.value === '');
  await choose('Paste');
  await until('the copy pasted', (s) => s.field?.value === 'kafka');

  await sleep(200);
  const after = await shown();
  expect([after.nodes, after.selected]).toEqual([before.nodes, before.selected]);
});

// WebKitGTK binds no key to text undo: the window runs the Edit item's command for the key the page
// and the web view leave alone.
it('in a text field the Undo and Redo keys undo and redo the typing, and leave the diagram alone', async () => {
  await shell.execute("const f = document.getElementById('palette-search'); f.value = ''; f.blur(); f.focus();");
  await typeText(desktop.session, 'redis');
  await until('the typed text', (s) => s.field?.value === 'redis');
  const before = await shown();

  await pressKeys(desktop.session, window, 'ctrl+z');
  await until('the typing undone', (s) => s.field?.value === '');
  await pressKeys(desktop.session, window, 'ctrl+shift+z');
  await until('the typing redone', (s) => s.field?.value === 'redis');

  await sleep(200);
  const after = await shown();
  expect([after.nodes, after.selected]).toEqual([before.nodes, before.selected]);
});
