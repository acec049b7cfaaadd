// @vitest-environment happy-dom
import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Document } from '@vantrel/document';

vi.mock('../shared/usage', () => ({ track: vi.fn(), trackOnce: vi.fn() }));

type Mods = {
  sw: typeof import('./docSwitch');
  lib: typeof import('../library');
  doc: typeof import('../store/useDoc')['useDoc'];
  ui: typeof import('../store/useUi')['useUi'];
  usage: typeof import('../shared/usage');
};
let m: Mods;
let openAt100: ReturnType<typeof vi.fn<() => void>>;

function makeDoc(id: string, extra: Partial<Document> = {}): Document {
  return {
    docVersion: 1,
    id,
    name: `doc ${id}`,
    nodes: { n1: { type: 'server', label: 'api', x: 0, y: 0 } },
    edges: {},
    meta: { createdAt: '2024-01-01T00:00:00.000Z', modifiedAt: '2024-01-01T00:00:00.000Z' },
    ...extra,
  };
}

const settle = (ms = 60) => new Promise((r) => setTimeout(r, ms));

/** The editor state that a failed switch must leave alone. */
const editorState = () => {
  const { doc, selection } = m.doc.getState();
  const { page, diffView, tabs } = m.ui.getState();
  return { doc, selection, page, diffView, tabs };
};

beforeEach(async () => {
  globalThis.indexedDB = new IDBFactory();
  localStorage.clear();
  vi.resetModules();
  m = {
    sw: await import('./docSwitch'),
    lib: await import('../library'),
    doc: (await import('../store/useDoc')).useDoc,
    ui: (await import('../store/useUi')).useUi,
    usage: await import('../shared/usage'),
  };
  openAt100 = vi.fn<() => void>();
  m.ui.setState({ openAt100, page: 'home' });
  m.doc.getState().replaceDoc(makeDoc('open'));
});
afterEach(() => vi.clearAllMocks());

describe('switchToDoc', () => {
  it('stores the edited outgoing document, then opens the target in the editor', async () => {
    await m.lib.saveDoc(makeDoc('b', { name: 'billing' }));
    m.doc.getState().renameDoc('edited within the autosave delay');
    m.doc.getState().setMulti({ nodes: ['n1'], edges: [], texts: [], boxes: [] });
    m.ui.getState().setDiffView({ name: 'v1', base: makeDoc('open') });

    await m.sw.switchToDoc('b');

    expect((await m.lib.getDoc('open'))?.name).toBe('edited within the autosave delay');
    const s = m.doc.getState();
    expect([s.doc.id, s.doc.name, s.past.length, s.multi, s.selection]).toEqual(['b', 'billing', 0, null, null]);
    expect(m.lib.getLastOpened()).toBe('b');
    expect(m.ui.getState()).toMatchObject({ page: 'editor', diffView: null, tabs: [{ id: 'b', name: 'billing' }] });
    expect(m.usage.trackOnce).toHaveBeenCalledWith('editor_opened');
    expect(openAt100).not.toHaveBeenCalled();
    await settle();
    expect(openAt100).toHaveBeenCalledTimes(1);
  });

  it('closes the tab of a document that is gone and leaves the editor as it was', async () => {
    m.ui.getState().addTab('open', 'doc open');
    m.ui.getState().addTab('gone', 'deleted on the home page');
    m.doc.getState().select({ kind: 'node', id: 'n1' });
    m.lib.setLastOpened('open');
    const before = editorState();

    await m.sw.switchToDoc('gone');
    await settle();

    expect(editorState()).toEqual({ ...before, tabs: [{ id: 'open', name: 'doc open' }] });
    expect(m.lib.getLastOpened()).toBe('open');
    expect(openAt100).not.toHaveBeenCalled();
  });

  it('with the open id stores and reloads nothing but still runs the steps that always apply', async () => {
    m.doc.getState().renameDoc('renamed');
    const open = m.doc.getState().doc;
    m.ui.getState().setDiffView({ name: 'v1', base: open });

    await m.sw.switchToDoc('open');

    expect(await m.lib.getDoc('open')).toBeNull();
    expect(m.doc.getState().doc).toBe(open);
    expect(m.lib.getLastOpened()).toBe('open');
    expect(m.ui.getState()).toMatchObject({ page: 'editor', diffView: null, tabs: [{ id: 'open', name: 'renamed' }] });
    await settle();
    expect(openAt100).toHaveBeenCalledTimes(1);
  });

  it('with the open id shows the library record another writer stored since, unless the open copy has changes', async () => {
    const { storePulledDoc } = await import('../library/localLibrary');
    const open = makeDoc('open', { name: 'here' });
    await m.lib.saveDoc(open);
    m.doc.getState().replaceDoc(open);
    const elsewhere = makeDoc('open', { name: 'stored elsewhere' });
    await storePulledDoc(elsewhere, null, '2030-01-01T00:00:00.000Z');

    await m.sw.switchToDoc('open');
    expect(m.doc.getState().doc).toEqual(elsewhere);
    expect(m.ui.getState().tabs).toEqual([{ id: 'open', name: 'stored elsewhere' }]);

    // Opening it again reloads nothing: the open copy is the record.
    const shown = m.doc.getState().doc;
    await m.sw.switchToDoc('open');
    expect(m.doc.getState().doc).toBe(shown);

    m.doc.getState().renameDoc('changed here');
    const changed = m.doc.getState().doc;
    await storePulledDoc(makeDoc('open', { name: 'stored elsewhere again' }), null, '2030-01-02T00:00:00.000Z');
    await m.sw.switchToDoc('open');
    expect(m.doc.getState().doc).toBe(changed);
  });

  it('never stores a read-only shared view, and ends it on opening a library document', async () => {
    await m.lib.saveDoc(makeDoc('b'));
    m.ui.getState().setShareView(true);

    await m.sw.switchToDoc('b');

    expect(await m.lib.getDoc('open')).toBeNull();
    expect(m.ui.getState().shareView).toBe(false);
  });

  it('drops the oldest tab on a 13th document and keeps an existing tab in its place', async () => {
    for (let i = 1; i <= 12; i++) m.ui.getState().addTab(`t${i}`, `tab ${i}`);
    await m.lib.saveDoc(makeDoc('t5', { name: 'five renamed' }));
    await m.lib.saveDoc(makeDoc('t13'));

    await m.sw.switchToDoc('t5');
    const ids = m.ui.getState().tabs.map((t) => t.id);
    expect(ids).toEqual(Array.from({ length: 12 }, (_, i) => `t${i + 1}`));
    expect(m.ui.getState().tabs[4].name).toBe('five renamed');

    await m.sw.switchToDoc('t13');
    expect(m.ui.getState().tabs.map((t) => t.id)).toEqual([...ids.slice(1), 't13']);
  });

  it('leaves a mindmap in the view its canvas fitted', async () => {
    await m.lib.saveDoc(makeDoc('mm', { kind: 'mindmap', mind: { r: { text: 'root', parent: null, order: 0 } } }));
    await m.sw.switchToDoc('mm');
    await settle();
    expect(m.doc.getState().doc.kind).toBe('mindmap');
    expect(openAt100).not.toHaveBeenCalled();
  });
});

describe('enterEditor', () => {
  it('opens the last-opened document without storing the outgoing one', async () => {
    await m.lib.saveDoc(makeDoc('last', { name: 'last one' }));
    m.lib.setLastOpened('last');

    await m.sw.enterEditor();

    expect(await m.lib.getDoc('open')).toBeNull();
    expect(m.doc.getState().doc.id).toBe('last');
    expect(m.ui.getState()).toMatchObject({ page: 'editor', tabs: [{ id: 'last', name: 'last one' }] });
    expect(m.usage.trackOnce).not.toHaveBeenCalled();
    await settle();
    expect(openAt100).toHaveBeenCalledTimes(1);
  });

  it('keeps the open document when the last-opened one no longer exists, and closes no tab', async () => {
    m.ui.getState().addTab('missing', 'missing');
    m.lib.setLastOpened('missing');

    await m.sw.enterEditor();

    expect(m.doc.getState().doc.id).toBe('open');
    expect(m.lib.getLastOpened()).toBe('open');
    expect(m.ui.getState().tabs.map((t) => t.id)).toEqual(['missing', 'open']);
    expect(m.ui.getState().page).toBe('editor');
  });
});

describe('newCanvasInFolder', () => {
  it.each([
    ['a folder', 'f1'],
    ['the top level', null],
  ])('creates "untitled architecture" next to a canvas in %s', async (_, folder) => {
    await m.lib.saveDoc(m.doc.getState().doc);
    if (folder) await m.lib.setDocFolder('open', folder);
    m.doc.getState().renameDoc('outgoing edit');

    await m.sw.newCanvasInFolder();

    const created = m.doc.getState().doc;
    expect(created.name).toBe('untitled architecture');
    expect(created.id).not.toBe('open');
    const listed = await m.lib.listDocs();
    expect(listed.find((d) => d.id === created.id)?.folderId).toBe(folder);
    expect(listed.find((d) => d.id === 'open')?.name).toBe('outgoing edit');
    expect(m.lib.getLastOpened()).toBe(created.id);
    expect(m.ui.getState().tabs).toEqual([{ id: created.id, name: 'untitled architecture' }]);
    expect(m.ui.getState().page).toBe('home');
    await settle();
    expect(openAt100).toHaveBeenCalledTimes(1);
  });
});

describe('leaving a read-only view', () => {
  it.each([
    ['switchToDoc', () => m.sw.switchToDoc('same')],
    ['enterEditor', () => m.sw.enterEditor()],
  ])('%s replaces a viewed document even of the same id, and ends the view only after it', async (_, go) => {
    await m.lib.saveDoc(makeDoc('same', { name: 'mine' }));
    m.lib.setLastOpened('same');
    m.ui.getState().setShareView(true);
    m.doc.getState().replaceDoc(makeDoc('same', { name: 'theirs' }));
    const seen: [string, boolean][] = [];
    const stop = m.doc.subscribe((s) => seen.push([s.doc.name, m.ui.getState().shareView]));
    await go();
    stop();
    expect(m.doc.getState().doc.name).toBe('mine');
    expect(m.ui.getState().shareView).toBe(false);
    expect(seen[0]).toEqual(['mine', true]);
    expect((await m.lib.getDoc('same'))?.name).toBe('mine');
  });
});
