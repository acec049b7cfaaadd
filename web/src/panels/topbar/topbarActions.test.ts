// @vitest-environment happy-dom
import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { makeDoc, node } from '../../store/testDoc';

vi.mock('../../shared/usage', () => ({ track: vi.fn(), trackOnce: vi.fn() }));

type Mods = {
  files: typeof import('./fileActions');
  versions: typeof import('./versionActions');
  lib: typeof import('../../library');
  doc: typeof import('../../store/useDoc')['useDoc'];
  ui: typeof import('../../store/useUi')['useUi'];
  prompt: typeof import('../../shared/prompt')['usePrompt'];
};
let m: Mods;

const open = makeDoc({ id: 'open-doc', name: 'open', nodes: { a: node(0, 0) } });

beforeEach(async () => {
  globalThis.indexedDB = new IDBFactory();
  vi.resetModules();
  m = {
    files: await import('./fileActions'),
    versions: await import('./versionActions'),
    lib: await import('../../library'),
    doc: (await import('../../store/useDoc')).useDoc,
    ui: (await import('../../store/useUi')).useUi,
    prompt: (await import('../../shared/prompt')).usePrompt,
  };
  m.doc.getState().replaceDoc(open);
});

const file = (text: string, name = 'chosen.vantrel') => new File([text], name, { type: 'application/json' });

describe('import', () => {
  it('stores the outgoing document, then opens the imported one with a fresh history', async () => {
    m.doc.getState().renameDoc('open, edited');
    const edited = m.doc.getState().doc;
    const other = makeDoc({ id: 'other-doc', name: 'other' });
    await m.files.importDocumentFile(file(JSON.stringify(other)));
    expect(m.doc.getState().doc).toEqual(other);
    expect(m.doc.getState().past).toEqual([]);
    expect(await m.lib.getDoc('open-doc')).toEqual(edited);
  });

  it('installs a document with the open id as one undoable change', async () => {
    m.doc.getState().renameDoc('unsaved work');
    const work = m.doc.getState().doc;
    const older = makeDoc({ id: 'open-doc', name: 'older copy' });
    await m.files.importDocumentFile(file(JSON.stringify(older)));
    expect(m.doc.getState().doc).toEqual(older);
    m.doc.getState().undo();
    expect(m.doc.getState().doc).toBe(work);
    expect((await m.lib.listVersions('open-doc')).map((v) => [v.name, v.doc])).toEqual([['before opening chosen.vantrel', work]]);
  });

  it('keeps the library copy of the imported id as a version when it differs, and none when it is the same', async () => {
    const kept = makeDoc({ id: 'stored-doc', name: 'Keep me', nodes: { a: node(0, 0) } });
    await m.lib.saveDoc(kept);
    const older = makeDoc({ id: 'stored-doc', name: 'Older export' });
    await m.files.importDocumentFile(file(JSON.stringify(older), 'older.vantrel'));
    expect(m.doc.getState().doc).toEqual(older);
    expect((await m.lib.listVersions('stored-doc')).map((v) => [v.name, v.doc])).toEqual([['before opening older.vantrel', kept]]);

    await m.lib.saveDoc(older);
    await m.files.importDocumentFile(file(JSON.stringify(older), 'again.vantrel'));
    expect((await m.lib.listVersions('stored-doc')).map((v) => v.name)).toEqual(['before opening older.vantrel']);
  });

  it('ends a read-only shared view and stores nothing of it', async () => {
    m.ui.getState().setShareView(true);
    history.replaceState(null, '', '/s/abc');
    await m.files.importDocumentFile(file(JSON.stringify(makeDoc({ id: 'mine' }))));
    expect(m.ui.getState().shareView).toBe(false);
    expect(location.pathname).toBe('/');
    expect(await m.lib.getDoc('open-doc')).toBeNull();
  });

  it('reports a file that is no document and keeps the open one and its history', async () => {
    m.doc.getState().renameDoc('kept');
    const before = m.doc.getState();
    const done = m.files.importDocumentFile(file(JSON.stringify({ ...open, docVersion: 2 })));
    await vi.waitFor(() => expect(m.prompt.getState().req).not.toBeNull());
    expect(m.prompt.getState().req).toMatchObject({ kind: 'alert', title: 'Import failed', body: 'Not a valid vantrel document.' });
    m.prompt.getState().finish(null);
    await done;
    expect(m.doc.getState().doc).toBe(before.doc);
    expect(m.doc.getState().past).toBe(before.past);
    expect(await m.lib.getDoc('open-doc')).toBeNull();
  });
});

describe('versions', () => {
  async function saveAs(listed: number, answer: string | null) {
    const saved = m.versions.saveCurrentAsVersion(listed);
    await vi.waitFor(() => expect(m.prompt.getState().req).not.toBeNull());
    const req = m.prompt.getState().req;
    m.prompt.getState().finish(answer);
    return { req, stored: await saved };
  }

  it('asks for a name offering the next one and stores the document under the trimmed answer', async () => {
    const { req, stored } = await saveAs(1, '  before the split ');
    expect(req).toMatchObject({ kind: 'prompt', title: 'Name this version', initial: 'v2' });
    expect(stored).toBe(true);
    expect((await m.lib.listVersions('open-doc')).map((v) => [v.name, v.doc])).toEqual([['before the split', open]]);
  });

  it.each([[null], ['   ']])('stores nothing for the answer %j', async (answer) => {
    expect((await saveAs(0, answer)).stored).toBe(false);
    expect(await m.lib.listVersions('open-doc')).toEqual([]);
  });

  it('restores as one undoable change and leaves the diff view', async () => {
    m.ui.getState().setDiffView({ name: 'v1', base: open });
    m.doc.getState().renameDoc('edited after v1');
    const edited = m.doc.getState().doc;
    m.versions.restoreVersion(open);
    expect(m.doc.getState().doc).toBe(open);
    expect(m.ui.getState().diffView).toBeNull();
    m.doc.getState().undo();
    expect(m.doc.getState().doc).toBe(edited);
  });
});
