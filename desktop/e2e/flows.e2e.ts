import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, expect, it } from 'vitest';
import { parseDocument, type Document } from '@vantrel/document';
import { useDesktopSession } from './support/desktopSession';
import { testDocument } from './support/documents';
import { waitForEditor } from './support/editor';
import { findWindow, pressKeys, typeText, waitForTitle } from './support/keys';
import { waitFor } from './support/processes';
import { launchShell } from './support/shell';
import type { WebDriverSession } from './support/webdriver';

// In the real window: declare flows on a document opened from the command line, verify them, open a
// violation's trace, save with Ctrl+S and start again on the saved file.
const desktop = useDesktopSession();
let shell: WebDriverSession | undefined;

afterAll(() => shell?.close());

const pipeline: Document = {
  ...testDocument('flows-doc', 'pipeline', {
    api: { type: 'server', x: 0, y: 0, label: 'api' },
    queue: { type: 'queue', x: 300, y: 0, label: 'queue' },
    wk: { type: 'worker', x: 600, y: 0, label: 'wk' },
  }),
  edges: {
    e1: { from: 'api', to: 'queue', fromSide: 'right', toSide: 'left' },
    e2: { from: 'queue', to: 'wk', fromSide: 'right', toSide: 'left' },
  },
};

/** Clicks the button whose text is `name`; false when there is none. */
const clickButton = (s: WebDriverSession, name: string) =>
  s.execute<boolean>("const b = [...document.querySelectorAll('button')].find((b) => b.textContent === a[0]); b?.click(); return !!b;", name);

const texts = (s: WebDriverSession, selector: string) =>
  s.execute<string[]>('return [...document.querySelectorAll(a[0])].map((e) => e.textContent);', selector);

const waitForTexts = (s: WebDriverSession, selector: string, test: (t: string[]) => boolean) =>
  waitFor(selector, async () => {
    const t = await texts(s, selector);
    return test(t) ? t : undefined;
  });

it('declares, verifies and traces flows, and finds them in the saved file after a restart', async () => {
  const path = join(desktop.session.root, 'pipeline.vantrel');
  await writeFile(path, JSON.stringify(pipeline));
  shell = await launchShell(desktop.session, { args: [path] });
  const first = shell;
  const window = await findWindow(desktop.session);
  await waitForEditor(first, 'the pipeline', (v) => v.labels.join() === 'api,queue,wk');
  await waitForTitle(desktop.session, window, 'pipeline.vantrel — vantrel');

  // The generic starter, then a flow named in the prompt and recorded by pressing three nodes.
  expect(await clickButton(first, '＋ Add generic starter flow (placeholder effects)')).toBe(true);
  await waitForTexts(first, '.flow-chain', (t) => t.join() === 'api⇢wk');
  expect(await clickButton(first, '＋ New flow — name it, then click components in order')).toBe(true);
  await waitFor('the name prompt', async () => ((await texts(first, '.modal-head')).length === 1 ? true : undefined));
  await pressKeys(desktop.session, window, 'ctrl+a');
  await typeText(desktop.session, 'Checkout');
  await pressKeys(desktop.session, window, 'Return');
  await waitForTexts(first, '.flowrec-banner', (t) => t.length === 1 && t[0].includes('recording “Checkout”'));
  await first.execute(`for (const label of ['api', 'queue', 'wk']) {
    const g = [...document.querySelectorAll('.node-label')].find((l) => l.textContent === label).closest('g[transform]');
    g.dispatchEvent(new PointerEvent('pointerdown', { button: 0, bubbles: true, isPrimary: true }));
    g.dispatchEvent(new PointerEvent('pointerup', { button: 0, bubbles: true, isPrimary: true }));
  }`);
  await waitForTexts(first, '.flow-chain', (t) => t.join() === 'api⇢wk,api→queue→wk');
  expect(await first.execute("document.querySelector('.flowrec-banner button').click(); return true;")).toBe(true);
  await waitFor('the banner gone', async () => ((await texts(first, '.flowrec-banner')).length === 0 ? true : undefined));

  // Verify, then open the first violation's interleaving.
  expect(await clickButton(first, '⚖ Verify guarantees')).toBe(true);
  const summaries = await waitForTexts(first, '.verify-summary', (t) => t.length === 2);
  expect(summaries).toEqual(['✗ "Main flow (starter)": 4 violations across 7 scenarios', '✓ "Checkout": all 4 scenarios hold every guarantee']);
  await first.execute("document.querySelector('.violation summary').click();");
  const lines = await waitForTexts(first, '.trace .trace-line', (t) => t.length > 0);
  expect(lines[0]).toBe('t=5ms step-start (step 1)');
  expect(lines).toContain('t=1000ms retry (step 1)');

  await pressKeys(desktop.session, window, 'ctrl+s');
  const saved = await waitFor('the flows in the file', async () => {
    const doc = parseDocument(await readFile(path, 'utf8'));
    return Object.keys(doc.flows ?? {}).length === 2 ? doc : undefined;
  });
  // The file orders the flows by their generated ids.
  expect(Object.values(saved.flows!).map((f) => [f.name, f.steps.map((s) => s.node)]).sort()).toEqual([
    ['Checkout', ['api', 'queue', 'wk']],
    ['Main flow (starter)', ['api', 'wk']],
  ]);
  await first.close();
  shell = undefined;

  shell = await launchShell(desktop.session, { args: [path] });
  const second = shell;
  await waitForEditor(second, 'the saved pipeline', (v) => v.labels.join() === 'api,queue,wk');
  const names = await waitForTexts(second, '.flow-card .flow-title', (t) => t.length === 2);
  expect(names.sort()).toEqual(['Checkout', 'Main flow (starter)']);
});
