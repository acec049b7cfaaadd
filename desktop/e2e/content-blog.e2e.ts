import { copyFile, readFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { useDesktopSession } from './support/desktopSession';
import { answerDialog } from './support/dialogs';
import { waitForEditor } from './support/editor';
import { findWindow, pressKeys, waitForTitle } from './support/keys';
import { launchShell } from './support/shell';
import type { WebDriverSession } from './support/webdriver';

// The blog's example diagrams opened through File ▸ Open… in the real window.
const PUBLIC = resolve(__dirname, '../../web/public');
const desktop = useDesktopSession();
let shell: WebDriverSession;
let window: string;

const readJson = async (path: string) => JSON.parse(await readFile(join(PUBLIC, path), 'utf8'));

beforeAll(async () => {
  shell = await launchShell(desktop.session);
  window = await findWindow(desktop.session);
  await waitForEditor(shell, 'the first document', (v) => v.labels.length > 0);
});

afterAll(() => shell?.close());

it.each(['federated-query-engine', 'hinted-handoff', 'merkle-anti-entropy', 'raft-consensus', 'spire-mtls-identity'])(
  'File ▸ Open… opens the blog diagram %s',
  async (name) => {
    const doc = await readJson(`blog/assets/${name}.json`);
    const path = join(desktop.session.root, `${name}.json`);
    await copyFile(join(PUBLIC, `blog/assets/${name}.json`), path);
    await pressKeys(desktop.session, window, 'ctrl+o');
    await answerDialog(desktop.session, 'Open', path);
    const labels = Object.values(doc.nodes as Record<string, { label: string }>).map((n) => n.label).sort();
    const view = await waitForEditor(shell, name, (v) => v.tabs.some((t) => t.active && t.name === doc.name));
    expect(view.labels.sort()).toEqual(labels);
    await waitForTitle(desktop.session, window, `${name}.json — vantrel`);
  },
);
