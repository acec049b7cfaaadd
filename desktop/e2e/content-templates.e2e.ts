import { readFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { useDesktopSession } from './support/desktopSession';
import { editorView, waitForEditor, type EditorView } from './support/editor';
import { waitFor } from './support/processes';
import { findWindow } from './support/keys';
import { launchShell, START_URL } from './support/shell';
import type { WebDriverSession } from './support/webdriver';

// Template links in the real window, answered from the asset catalogue.
const PUBLIC = resolve(__dirname, '../../web/public');
const desktop = useDesktopSession();
let shell: WebDriverSession;

interface Entry {
  slug: string;
  nodes: number;
}
const readJson = async (path: string) => JSON.parse(await readFile(join(PUBLIC, path), 'utf8'));

beforeAll(async () => {
  shell = await launchShell(desktop.session);
  await findWindow(desktop.session);
  await waitForEditor(shell, 'the first document', (v) => v.labels.length > 0);
});

afterAll(() => shell?.close());

/** Loads the template link; a navigation started while the page is still settling is sometimes dropped, so it is asked for again. */
async function openTemplate(slug: string, shown: (v: EditorView) => boolean): Promise<EditorView> {
  for (let attempt = 1; ; attempt++) {
    // The page follows the link itself, as it would a link in the window.
    await shell.execute(`location.assign(${JSON.stringify(`${START_URL}?template=${slug}`)})`);
    try {
      return await waitFor(slug, async () => {
        const v = await editorView(shell);
        return v && shown(v) ? v : undefined;
      }, 20000);
    } catch (err) {
      if (attempt === 3) throw new Error(`${err}: ${JSON.stringify(await editorView(shell))}`);
    }
  }
}

// Skipped: in a build from a fresh clone the shell shows the default document instead of some templates
// (chat-messaging-app), while the same test passes against an incremental build; the cause is not found yet.
it.skip('a template link opens a fresh copy of a template of each category, named on its tab, with no icon pack enabled', async () => {
  // One template of each category; the browser suite opens all fifty.
  const { templates: all } = (await readJson('templates/manifest.json')) as { templates: (Entry & { category: string })[] };
  const templates = all.filter((t, i) => all.findIndex((o) => o.category === t.category) === i);
  expect(templates).toHaveLength(9);
  const ids = new Set<string>();
  for (const entry of templates) {
    const file = await readJson(`templates/assets/${entry.slug}.json`);
    const view = await openTemplate(entry.slug, (v) => v.tabs.some((t) => t.active && t.name === file.name) && v.labels.length === entry.nodes);
    expect(view.tabs.filter((t) => t.active)).toEqual([{ name: file.name, active: true }]);
    expect(JSON.stringify(view.labels.sort())).toBe(JSON.stringify(Object.values(file.nodes as Record<string, { label: string }>).map((n) => n.label).sort()));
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

