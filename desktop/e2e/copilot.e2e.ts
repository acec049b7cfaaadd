import { mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { expect, it } from 'vitest';
import { stringifyDocument } from '@vantrel/document';
import { useChatFixture } from './support/chatFixture';
import { useDesktopSession } from './support/desktopSession';
import { testDocument } from './support/documents';
import { waitForEditor } from './support/editor';
import { findWindow, pressKeys, typeText } from './support/keys';
import { waitFor } from './support/processes';
import { launchShell } from './support/shell';
import type { WebDriverSession } from './support/webdriver';

// The copilot in the real window: the page at vantrel://app asks the scripted chat server on loopback,
// real keys go into the chat's input without reaching the editor's keyboard map, and the proposal is
// kept, then undone with a real Ctrl+Z.
const desktop = useDesktopSession();
const ai = useChatFixture();

/** The opening words of the copilot's edit-operations prompt, by which the scripted server picks its reply. */
const OPS_OPENING = 'You co-design an architecture diagram';
const reply = (value: unknown) => ({ content: JSON.stringify(value) });
const sorted = (labels: string[]) => [...labels].sort().join();
/** Waits until `test` (a page expression) holds; WebDriver answers null for undefined, so the test answers a boolean. */
const until = (s: WebDriverSession, what: string, test: string) =>
  waitFor(what, async () => ((await s.execute<boolean>(`return !!(${test});`)) ? true : undefined));

it('answers an instruction with an AI proposal that Keep applies and Ctrl+Z takes back', async () => {
  ai.chat.script(OPS_OPENING, reply({ ops: [{ op: 'add_node', id: 'c1', type: 'cache', label: 'Redis' }, { op: 'add_edge', from: 'api', to: 'c1' }], note: 'Added a cache.' }));
  const doc = testDocument('desktop-copilot', 'shop', {
    api: { type: 'server', label: 'API', x: 80, y: 80 },
    db: { type: 'database', label: 'DB', x: 370, y: 80 },
  });
  await mkdir(join(desktop.session.root, 'designs'));
  await writeFile(join(desktop.session.root, 'designs', 'shop.vantrel'), stringifyDocument(doc));
  ai.shell = await launchShell(desktop.session, { args: ['designs/shop.vantrel'], cwd: desktop.session.root });
  const s = ai.shell;
  const window = await findWindow(desktop.session, '.*vantrel');
  await waitForEditor(s, 'the document', (v) => sorted(v.labels) === 'API,DB');
  await s.execute("localStorage.setItem('pellorn-lm-url', a[0]);", ai.chat.base);

  await s.click('button.cop-btn');
  await s.click('.cop-panel textarea');
  // "f" would fit the view and Delete would remove a selection, were the keys to reach the editor's map.
  await typeText(desktop.session, 'add a redis cache first');
  await pressKeys(desktop.session, window, 'Return');
  await until(s, 'the proposal', "document.querySelector('.cop-keep')");
  const seen = await s.execute<{ pills: string[]; added: number; sent: string }>(`return {
    pills: [...document.querySelectorAll('.cop-proposal .cop-pill')].map((p) => p.textContent),
    added: document.querySelectorAll('svg.canvas .node-diff-added').length,
    sent: document.querySelector(".cop-you").textContent,
  };`);
  expect(seen).toEqual({ pills: ['＋2 added'], added: 1, sent: 'add a redis cache first' });
  expect(ai.chat.completions()[0].messages[1].content).toMatch(/Instruction: add a redis cache first$/);
  await waitForEditor(s, 'the proposal on the canvas', (v) => sorted(v.labels) === 'API,DB,Redis');

  await s.click('.cop-keep');
  // The hint names this platform's undo key.
  await until(s, 'the kept proposal', "document.querySelector('.cop-proposal .cop-hint')?.textContent === '✓ applied (Ctrl+Z undoes the whole turn)'");
  await s.execute('document.activeElement?.blur();');
  await pressKeys(desktop.session, window, 'ctrl+z');
  await waitForEditor(s, 'the base after undo', (v) => sorted(v.labels) === 'API,DB');
});
