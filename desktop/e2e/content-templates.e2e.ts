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

// The page shell's title: the product's name and its one-line description.
const PAGE_TITLE = 'vantrel — architecture diagrams you can verify';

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

/** Follows the template link from the page, as a link in the window would be, and waits for `shown`. */
async function openTemplate(slug: string, shown: (v: EditorView) => boolean): Promise<EditorView> {
  // Deferred, so that the script returns before the page it runs in unloads.
  await shell.execute(`setTimeout(() => location.assign(${JSON.stringify(`${START_URL}?template=${slug}`)}))`);
  let last: EditorView | null = null;
  try {
    return await waitFor(slug, async () => {
      // While the old page unloads WebDriver has no frame to run in: that look simply comes again.
      last = await editorView(shell).catch(() => last);
      return last && shown(last) ? last : undefined;
    }, 20000);
  } catch (err) {
    throw new Error(`${err}: ${JSON.stringify(last)}`);
  }
}

// The first link is followed while the start page is still storing its document: the hand-over must not
// leave the library waiting on the page that was left.
it('every template link opens a fresh copy of its template, named on its tab, with no icon pack enabled', async () => {
  const { templates } = (await readJson('templates/manifest.json')) as { templates: Entry[] };
  expect(templates).toHaveLength(50);
  const ids = new Set<string>();
  for (const entry of templates) {
    const file = await readJson(`templates/assets/${entry.slug}.json`);
    const view = await openTemplate(entry.slug, (v) => v.tabs.some((t) => t.active && t.name === file.name) && v.labels.length === entry.nodes);
    expect(view.tabs.filter((t) => t.active)).toEqual([{ name: file.name, active: true }]);
    expect(JSON.stringify(view.labels.sort())).toBe(JSON.stringify(Object.values(file.nodes as Record<string, { label: string }>).map((n) => n.label).sort()));
    const state = await shell.execute<{ id: string | null; packs: string | null; search: string; title: string }>(
      "return { id: localStorage.getItem('pellorn-last-doc'), packs: localStorage.getItem('pellorn-icon-packs'), search: location.search, title: document.title };",
    );
    expect(state.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(ids.has(state.id!)).toBe(false);
    ids.add(state.id!);
    expect(JSON.parse(state.packs ?? '[]')).toEqual([]);
    expect(state.search).toBe('');
    expect(state.title).toBe(PAGE_TITLE);
  }
}, 300_000);
