// @vitest-environment happy-dom
import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { openDB } from 'idb';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { isRecordMap, putRecords, type Document } from '@vantrel/document';

type Library = typeof import('./index');
let lib: Library;

function doc(id: string, extra: Partial<Document> = {}): Document {
  return {
    docVersion: 1,
    id,
    name: `doc ${id}`,
    nodes: {},
    edges: {},
    meta: { createdAt: '2024-01-01T00:00:00.000Z', modifiedAt: '2024-01-01T00:00:00.000Z' },
    ...extra,
  };
}

const node = (label: string) => ({ type: 'server', x: 0, y: 0, label });

/** Direct access to the stored records, as another page of the origin would see them. */
async function raw() {
  return openDB('pellorn', 3);
}

let clock = Date.parse('2025-03-01T10:00:00.000Z');


// Each test re-evaluates the modules on a fresh state; transforming them once up front keeps that cheap.
beforeAll(async () => {
  await import('./index');
}, 60_000);

beforeEach(async () => {
  globalThis.indexedDB = new IDBFactory();
  localStorage.clear();
  vi.resetModules();
  // Distinct, increasing save times without waiting.
  const iso = Date.prototype.toISOString;
  vi.spyOn(Date.prototype, 'toISOString').mockImplementation(() => {
    clock += 1000;
    return iso.call(new Date(clock));
  });
  lib = await import('./index');
});
afterEach(() => vi.restoreAllMocks());

describe('documents', () => {
  it('starts with three empty stores', async () => {
    expect(await lib.listDocs()).toEqual([]);
    expect(await lib.listFolders()).toEqual([]);
    expect(await lib.listVersions('x')).toEqual([]);
    const db = await raw();
    expect(db.version).toBe(3);
    expect([...db.objectStoreNames].sort()).toEqual(['docs', 'folders', 'versions']);
    db.close();
  });

  it('keeps the folder across saves, moves savedAt forward and lists the later save first', async () => {
    await lib.saveDoc(doc('a', { nodes: { n1: node('one'), n2: node('two') } }));
    await lib.saveDoc(doc('b'));
    await lib.setDocFolder('a', 'f1');
    const [, before] = await lib.listDocs();
    await lib.saveDoc(doc('a', { name: 'renamed' }));
    const list = await lib.listDocs();
    expect(list.map((d) => [d.id, d.name, d.folderId, d.nodeCount])).toEqual([
      ['a', 'renamed', 'f1', 0],
      ['b', 'doc b', null, 0],
    ]);
    expect(before.id).toBe('a');
    expect(list[0].savedAt > before.savedAt).toBe(true);
  });

  it('a folder move made while a save is under way survives it', async () => {
    await lib.saveDoc(doc('a'));
    await Promise.all([lib.saveDoc(doc('a', { name: 'edited' })), lib.setDocFolder('a', 'f1')]);
    const [entry] = await lib.listDocs();
    expect([entry.name, entry.folderId]).toEqual(['edited', 'f1']);
  });

  it('answers null for an unknown id and drops unknown members without touching the record', async () => {
    expect(await lib.getDoc('nope')).toBeNull();
    await lib.saveDoc({ ...doc('a'), extra: 'kept' } as Document);
    expect(await lib.getDoc('a')).toEqual(doc('a'));
    const db = await raw();
    expect((await db.get('docs', 'a')).doc.extra).toBe('kept');
    db.close();
  });

  it('keeps an element whose id is "__proto__" through a save and a read', async () => {
    const nodes = JSON.parse('{"__proto__": {"type": "server", "x": 0, "y": 0, "label": "p"}}') as Document['nodes'];
    await lib.saveDoc(doc('p', { nodes }));
    const back = await lib.getDoc('p');
    expect(Object.keys(back!.nodes)).toEqual(['__proto__']);
    expect(Object.getPrototypeOf(back!.nodes)).toBe(Object.prototype);
    expect((await lib.listDocs()).map((d) => d.nodeCount)).toEqual([1]);
  });

  it('stores documents whose maps are persistent, which the database cannot clone as they are', async () => {
    const { storePulledDoc } = await import('./localLibrary');
    const opened = doc('e', { nodes: { n1: node('one'), n2: node('two') }, edges: {} });
    // The maps an edit makes: a moved node, an added one, a note in a map of its own.
    const nodes = putRecords(opened.nodes, [['n1', { ...opened.nodes.n1, x: 40, y: 50 }], ['n3', node('three')]]);
    const texts = putRecords(undefined, [['t1', { x: 5, y: 5, text: 'note' }]]);
    const edited: Document = { ...opened, nodes, texts };
    expect([isRecordMap(nodes), isRecordMap(texts)]).toEqual([true, true]);
    await lib.saveDoc(edited);
    await lib.saveVersion('moved', edited);
    await storePulledDoc({ ...edited, id: 'pulled' }, null, '2025-01-01T00:00:00.000Z');
    const back = await lib.getDoc('e');
    expect(back).toEqual(edited);
    expect(Object.keys(back!.nodes)).toEqual(['n1', 'n2', 'n3']);
    expect(back!.nodes.n1).toMatchObject({ x: 40, y: 50 });
    expect((await lib.listVersions('e')).map((v) => v.doc)).toEqual([edited]);
    expect(await lib.getDoc('pulled')).toEqual({ ...edited, id: 'pulled' });
  });

  it('skips bad records one by one and never deletes them', async () => {
    await lib.saveDoc(doc('good'));
    const db = await raw();
    await db.put('docs', { doc: { ...doc('bad'), nodes: 'x' }, folderId: null, savedAt: 'z' }, 'bad');
    await db.put('docs', 'not a record', 'junk');
    expect((await lib.listDocs()).map((d) => d.id)).toEqual(['good']);
    expect(await lib.getDoc('bad')).toBeNull();
    expect(await db.get('docs', 'bad')).toBeTruthy();
    db.close();
  });

  it('lists a valid document whose savedAt is missing or not text, as the oldest', async () => {
    await lib.saveDoc(doc('good'));
    const db = await raw();
    await db.put('docs', { doc: doc('nosave') }, 'nosave');
    await db.put('docs', { doc: doc('numeric'), folderId: null, savedAt: 5 }, 'numeric');
    const list = await lib.listDocs();
    expect(list.map((d) => [d.id, d.savedAt])).toEqual([['good', list[0].savedAt], ['nosave', ''], ['numeric', '']]);
    expect(list[0].savedAt).not.toBe('');
    db.close();
  });

  it('deleteDoc removes the document with its own versions only', async () => {
    await lib.saveDoc(doc('a'));
    await lib.saveDoc(doc('b'));
    await lib.saveVersion('v1', doc('a'));
    await lib.saveVersion('v2', doc('a'));
    await lib.saveVersion('other', doc('b'));
    await lib.deleteDoc('a');
    expect((await lib.listDocs()).map((d) => d.id)).toEqual(['b']);
    expect(await lib.listVersions('a')).toEqual([]);
    expect((await lib.listVersions('b')).map((v) => v.name)).toEqual(['other']);
  });
});

describe('the listing kept between reads', () => {
  /** The listing as a page that has read nothing yet would see it. */
  async function uncached() {
    vi.resetModules();
    return (await import('./index')).listDocs();
  }

  it('follows every write of this page', async () => {
    const { storePulledDoc } = await import('./localLibrary');
    await lib.saveDoc(doc('a'));
    await lib.saveDoc(doc('b'));
    await lib.saveDoc(doc('c'));
    const folder = await lib.createFolder('Work');
    expect(await lib.listDocs()).toHaveLength(3);
    const steps: [string, () => Promise<unknown>][] = [
      ['save', () => lib.saveDoc(doc('a', { name: 'renamed', nodes: { n1: node('one') } }))],
      ['move', () => lib.setDocFolder('b', folder)],
      ['pull', () => storePulledDoc(doc('d'), folder, '2020-01-01T00:00:00.000Z')],
      ['delete', () => lib.deleteDoc('c')],
      ['folder delete', () => lib.deleteFolder(folder)],
    ];
    for (const [step, write] of steps) {
      await write();
      const kept = await lib.listDocs();
      expect(kept, step).toEqual(await uncached());
    }
  });

  it('answers reads made together with the records written before them', async () => {
    await lib.saveDoc(doc('a'));
    expect(await lib.listDocs()).toHaveLength(1);
    await lib.saveDoc(doc('b'));
    const lists = await Promise.all([lib.listDocs(), lib.listDocs(), lib.listDocs()]);
    expect(lists.map((list) => list.map((d) => d.id).sort())).toEqual([['a', 'b'], ['a', 'b'], ['a', 'b']]);
  });

  it('takes in a write made by another tab of the origin once that tab says so', async () => {
    await lib.saveDoc(doc('a'));
    expect((await lib.listDocs()).map((d) => d.name)).toEqual(['doc a']);
    const db = await raw();
    await db.put('docs', { doc: doc('a', { name: 'from the other tab' }), folderId: null, savedAt: '2030-01-01T00:00:00.000Z' }, 'a');
    db.close();
    const channel = new BroadcastChannel('pellorn-library');
    channel.postMessage('a');
    channel.close();
    await expect.poll(async () => (await lib.listDocs()).map((d) => d.name)).toEqual(['from the other tab']);
  });
});

describe('folders', () => {
  it('deleteFolder lifts its documents and sub-folders to its parent and removes only itself', async () => {
    const top = await lib.createFolder('top');
    const mid = await lib.createFolder('mid', top);
    const leaf = await lib.createFolder('leaf', mid);
    await lib.saveDoc(doc('inMid'));
    await lib.saveDoc(doc('inTop'));
    await lib.setDocFolder('inMid', mid);
    await lib.setDocFolder('inTop', top);

    await lib.deleteFolder(mid);
    const byId = Object.fromEntries((await lib.listFolders()).map((f) => [f.id, f.parentId]));
    expect(byId).toEqual({ [top]: null, [leaf]: top });
    const docs = Object.fromEntries((await lib.listDocs()).map((d) => [d.id, d.folderId]));
    expect(docs).toEqual({ inMid: top, inTop: top });

    await lib.deleteFolder(top);
    expect(await lib.listFolders()).toEqual([{ id: leaf, name: 'leaf', parentId: null }]);
    expect((await lib.listDocs()).every((d) => d.folderId === null)).toBe(true);
  });

  it('renameFolder keeps the parent; an unknown key gains a top-level folder', async () => {
    const parent = await lib.createFolder('p');
    const child = await lib.createFolder('c', parent);
    await lib.renameFolder(child, 'renamed');
    await lib.renameFolder('fresh123', 'new');
    expect(await lib.listFolders()).toEqual([
      { id: 'fresh123', name: 'new', parentId: null },
      { id: parent, name: 'p', parentId: null },
      { id: child, name: 'renamed', parentId: parent },
    ]);
  });

  it('sorts by the user collation, not code-unit order; equal names keep key order', async () => {
    for (const [id, name] of [
      ['k4', 'banana'],
      ['k1', 'Banana'],
      ['k2', 'apple'],
      ['k3', 'Cherry'],
      ['k0', 'apple'],
    ]) {
      await lib.rawPutFolder({ id, name, parentId: null });
    }
    const names = (await lib.listFolders()).map((f) => `${f.name}:${f.id}`);
    expect(names.indexOf('apple:k0')).toBeLessThan(names.indexOf('Banana:k1'));
    expect(names.slice(0, 2)).toEqual(['apple:k0', 'apple:k2']);
    expect(names.at(-1)).toBe('Cherry:k3');
  });

  it('draws a folder key again when the first one is taken', async () => {
    await lib.rawPutFolder({ id: 'aaaaaaaa', name: 'existing', parentId: null });
    // Each test evaluates the modules afresh, so the first id drawn takes the first word of a new block.
    vi.spyOn(crypto, 'getRandomValues').mockImplementation((words: ArrayBufferView) => {
      (words as Uint32Array).set([0xaaaaaaaa, 0xbbbbbbbb]);
      return words;
    });
    expect(await lib.createFolder('new')).toBe('bbbbbbbb');
    expect((await lib.listFolders()).map((f) => f.name)).toEqual(['existing', 'new']);
  });
});

describe('versions', () => {
  it('lists a document’s own valid versions, newest first', async () => {
    await lib.saveVersion('first', doc('a'));
    await lib.saveVersion('second', doc('a', { name: 'later' }));
    await lib.saveVersion('elsewhere', doc('b'));
    const db = await raw();
    await db.put('versions', { name: 'broken', savedAt: '2099', doc: { id: 'a' }, docId: 'a' }, 'broken00');
    db.close();
    const versions = await lib.listVersions('a');
    expect(versions.map((v) => [v.name, v.doc.name])).toEqual([
      ['second', 'later'],
      ['first', 'doc a'],
    ]);
    expect(versions[0].key).toMatch(/^[0-9a-f]{8}$/);
    await lib.deleteVersion(versions[0].key);
    expect((await lib.listVersions('a')).map((v) => v.name)).toEqual(['first']);
  });
});

describe('legacy record and last-opened id', () => {
  async function putLegacy(value: unknown) {
    await lib.listDocs(); // creates the database
    const db = await raw();
    await db.put('docs', value, 'current');
    db.close();
  }

  it('migrates an old-format "current" document once, making it the last opened', async () => {
    await putLegacy({ id: 'old', name: 'legacy', nodes: [{ id: 'n1', ...node('one') }], edges: [], meta: doc('x').meta });
    await lib.migrateLegacy();
    const [entry] = await lib.listDocs();
    expect([entry.id, entry.name, entry.folderId, entry.nodeCount]).toEqual(['old', 'legacy', null, 1]);
    expect(lib.getLastOpened()).toBe('old');
    const db = await raw();
    expect(await db.get('docs', 'current')).toBeUndefined();
    db.close();

    lib.setLastOpened('other');
    await lib.migrateLegacy();
    expect(await lib.listDocs()).toEqual([entry]);
    expect(lib.getLastOpened()).toBe('other');
  });

  it('leaves an invalid legacy record in place', async () => {
    await putLegacy({ name: 'no id', nodes: {}, edges: {} });
    await lib.migrateLegacy();
    expect(await lib.listDocs()).toEqual([]);
    expect(lib.getLastOpened()).toBeNull();
    const db = await raw();
    expect(await db.get('docs', 'current')).toEqual({ name: 'no id', nodes: {}, edges: {} });
    db.close();
  });

  it('never throws out of the last-opened accessors', () => {
    lib.setLastOpened('a');
    expect(lib.getLastOpened()).toBe('a');
    const denied = () => {
      throw new DOMException('denied', 'SecurityError');
    };
    vi.stubGlobal('localStorage', { getItem: denied, setItem: denied });
    expect(() => lib.setLastOpened('b')).not.toThrow();
    expect(lib.getLastOpened()).toBeNull();
    vi.unstubAllGlobals();
  });
});

describe('stored copies', () => {
  const state = async (d: Document) => {
    const copies = await import('./storedCopies');
    return [copies.isStoredCopy(d), copies.isLastStored(d)];
  };

  it("follow the library's own saves, reads, pulls and deletes", async () => {
    const { storePulledDoc } = await import('./localLibrary');
    const first = doc('d', { name: 'first' });
    expect(await state(first)).toEqual([false, false]);
    await lib.saveDoc(first);
    expect(await state(first)).toEqual([true, true]);

    const read = (await lib.getDoc('d'))!;
    expect(read).not.toBe(first);
    expect(await state(read)).toEqual([true, false]);
    // An edit is a new object, with a change of its own.
    expect(await state({ ...first, name: 'edited' })).toEqual([false, false]);

    // A copy written from elsewhere leaves the earlier ones without a change of their own.
    const pulled = doc('d', { name: 'pulled' });
    await storePulledDoc(pulled, null, '2030-01-01T00:00:00.000Z');
    expect([await state(first), await state(read), await state(pulled)]).toEqual([[true, false], [true, false], [true, true]]);

    // A save of this page's own supersedes every earlier copy.
    const second = doc('d', { name: 'second' });
    await lib.saveDoc(second);
    expect([await state(first), await state(pulled), await state(second)]).toEqual([[false, false], [false, false], [true, true]]);
    expect(await state(doc('e'))).toEqual([false, false]);

    await lib.deleteDoc('d');
    expect(await state(second)).toEqual([false, false]);
  });
});

describe('a database that cannot be opened', () => {
  it('is reported on the console; readers answer empty, writers of placement reject', async () => {
    const newer = await openDB('pellorn', 9);
    newer.close();
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await expect(lib.saveDoc(doc('a'))).resolves.toBeUndefined();
    expect(await lib.getDoc('a')).toBeNull();
    expect(await lib.listDocs()).toEqual([]);
    expect(await lib.listFolders()).toEqual([]);
    await expect(lib.migrateLegacy()).resolves.toBeUndefined();
    await expect(lib.deleteDoc('a')).rejects.toBeTruthy();
    await expect(lib.createFolder('f')).rejects.toBeTruthy();
    expect(logged).toHaveBeenCalledOnce();
  });
});
