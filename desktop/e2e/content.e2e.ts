import { copyFile, readFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { useDesktopSession } from './support/desktopSession';
import { answerDialog } from './support/dialogs';
import { waitForEditor } from './support/editor';
import { findWindow, pressKeys, waitForTitle } from './support/keys';
import { launchShell, START_URL } from './support/shell';
import type { WebDriverSession } from './support/webdriver';

// The embedded content in the real window: template links served from the asset catalogue, and the blog's
// example diagrams opened through File ▸ Open….
const PUBLIC = resolve(__dirname, '../../web/public');
const desktop = useDesktopSession();
let shell: WebDriverSession;
let window: string;

interface Entry {
  slug: string;
  nodes: number;
}
const readJson = async (path: string) => JSON.parse(await readFile(join(PUBLIC, path), 'utf8'));

beforeAll(async () => {
  shell = await launchShell(desktop.session);
  window = await findWindow(desktop.session);
});

afterAll(() => shell?.close());

it('a template link opens a fresh copy of each template, named on its tab, with no icon pack enabled', async () => {
  const { templates } = (await readJson('templates/manifest.json')) as { templates: Entry[] };
  const ids = new Set<string>();
  for (const entry of templates) {
    const file = await readJson(`templates/assets/${entry.slug}.json`);
    await shell.navigate(`${START_URL}?template=${entry.slug}`);
    const view = await waitForEditor(shell, entry.slug, (v) => v.labels.length === entry.nodes && v.tabs.some((t) => t.active));
    expect(view.tabs.filter((t) => t.active)).toEqual([{ name: file.name, active: true }]);
    expect(view.labels.sort()).toEqual(Object.values(file.nodes as Record<string, { label: string }>).map((n) => n.label).sort());
    const state = await shell.execute<{ id: string | null; packs: string | null; search: string }>(
      "return { id: localStorage.getItem('pellorn-last-doc'), packs: localStorage.getItem('pellorn-icon-packs'), search: location.search };",
    );
    expect(state.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(ids.has(state.id!)).toBe(false);
    ids.add(state.id!);
    expect(JSON.parse(state.packs ?? '[]')).toEqual([]);
    expect(state.search).toBe('');
  }
}, 300_000);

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
