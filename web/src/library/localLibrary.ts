import { migrate, newElementId, plainDocument, validDocument, type Document } from '@vantrel/document';
import { nowIso, openLibraryDb, type DocRecord, type FolderRecord, type VersionRecord } from './libraryDb';
import { SummaryCache } from './summaryCache';
import { forgetStored, noteRead, notePulled, noteSaved } from './storedCopies';

export interface DocSummary {
  id: string;
  name: string;
  folderId: string | null;
  savedAt: string;
  nodeCount: number;
}

export interface FolderEntry {
  id: string;
  name: string;
  parentId: string | null;
}

export interface VersionEntry {
  key: string;
  name: string;
  savedAt: string;
  doc: Document;
}

export const LAST_DOC_KEY = 'pellorn-last-doc';
const LEGACY_KEY = 'current';
const KEY_ATTEMPTS = 16;

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null;

/** The stored document when it passes the schema (unknown members dropped, a "__proto__" id kept), else null. */
export function validDoc(value: unknown): Document | null {
  return validDocument(value) ?? null;
}

function docOf(record: unknown): Document | null {
  return isObject(record) ? validDoc(record.doc) : null;
}

const folderOf = (record: unknown): string | null =>
  isObject(record) && typeof record.folderId === 'string' ? record.folderId : null;

const parentOf = (record: unknown): string | null =>
  isObject(record) && typeof record.parentId === 'string' ? record.parentId : null;

/** Newest first by locale-aware comparison of the save times; the sort is stable, so ties keep key order. */
function newestFirst<T extends { savedAt: string }>(list: T[]): T[] {
  return list.sort((a, b) => b.savedAt.localeCompare(a.savedAt));
}

/** Ascending key order, as the database lists keys (re-read records join the kept listing at its end). */
const byKey = (a: DocSummary, b: DocSummary) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0);

const summaries = new SummaryCache<DocSummary>();

function summaryOf(id: string, record: unknown): DocSummary | null {
  const doc = docOf(record);
  if (!doc) return null;
  const savedAt: unknown = (record as { savedAt?: unknown }).savedAt;
  return {
    id,
    name: doc.name,
    folderId: folderOf(record),
    savedAt: typeof savedAt === 'string' ? savedAt : '',
    nodeCount: Object.keys(doc.nodes).length,
  };
}

/** Adds a record under a fresh short key, drawing again while the key is taken. */
async function addUnderNewKey(
  store: { getKey(key: string): Promise<unknown>; add(value: unknown, key: string): Promise<unknown> },
  value: unknown,
): Promise<string> {
  for (let i = 0; i < KEY_ATTEMPTS; i++) {
    const key = newElementId();
    if ((await store.getKey(key)) !== undefined) continue;
    await store.add(value, key);
    return key;
  }
  throw new Error('no free library key');
}

/** Stores the document, keeping its folder. Never throws. */
export async function saveDoc(doc: Document): Promise<void> {
  try {
    const db = await openLibraryDb();
    const tx = db.transaction('docs', 'readwrite');
    summaries.writing(doc.id);
    const old: unknown = await tx.store.get(doc.id);
    const record: DocRecord = { doc: plainDocument(doc), folderId: folderOf(old), savedAt: nowIso() };
    await tx.store.put(record, doc.id);
    await tx.done;
    noteSaved(doc);
  } catch {
    // Storage failures are silent; the document stays open in the editor.
  }
  summaries.touched(doc.id);
}

/**
 * Stores a copy pulled from the cloud with its folder and the cloud's time in one write: a pass cut short
 * (a reload) between a document write and a folder write would leave a copy that counts as current in a
 * folder it has left. With `over` (the save time of the local copy the pass compared with, null for
 * none), the copy is stored only while the record is still that one: a save made here while the pass
 * fetched the copy holds work the copy lacks. Answers whether the copy was stored.
 */
export async function storePulledDoc(doc: Document, folderId: string | null, savedAt: string, over?: string | null): Promise<boolean> {
  const db = await openLibraryDb();
  const record: DocRecord = { doc: plainDocument(doc), folderId, savedAt };
  try {
    summaries.writing(doc.id);
    const tx = db.transaction('docs', 'readwrite');
    if (over !== undefined) {
      const current: unknown = await tx.store.get(doc.id);
      const currentSavedAt = isObject(current) && typeof current.savedAt === 'string' ? current.savedAt : null;
      if (currentSavedAt !== over) return false;
    }
    await tx.store.put(record, doc.id);
    await tx.done;
    notePulled(doc);
    return true;
  } finally {
    summaries.touched(doc.id);
  }
}

/** The stored document, validated, or null. */
export async function getDoc(id: string): Promise<Document | null> {
  try {
    const db = await openLibraryDb();
    const doc = docOf(await db.get('docs', id));
    if (doc?.id === id) noteRead(doc);
    return doc;
  } catch {
    return null;
  }
}

/** Every valid library document, newest first; invalid records (and the legacy one) are skipped one by one. */
/**
 * Every record whose document validates, newest first; a record without a readable `savedAt` still lists,
 * as the oldest (its `savedAt` reads ""). Rejects when the library cannot be read.
 */
export async function readDocs(): Promise<DocSummary[]> {
  const db = await openLibraryDb();
  const list = await summaries.read(
    async () => {
      // Two bulk reads in one transaction, both in ascending key order: far fewer round trips than a cursor.
      const tx = db.transaction('docs');
      return Promise.all([tx.store.getAllKeys(), tx.store.getAll()]);
    },
    async (ids) => {
      const tx = db.transaction('docs');
      return Promise.all(ids.map((id) => tx.store.get(id)));
    },
    summaryOf,
  );
  return newestFirst(list.sort(byKey));
}

export async function listDocs(): Promise<DocSummary[]> {
  return readDocs().catch(() => []);
}

/** Deletes the document and its versions together. */
export async function deleteDoc(id: string): Promise<void> {
  const db = await openLibraryDb();
  try {
    const tx = db.transaction(['docs', 'versions'], 'readwrite');
    summaries.writing(id);
    await tx.objectStore('docs').delete(id);
    let cursor = await tx.objectStore('versions').openCursor();
    while (cursor) {
      if (isObject(cursor.value) && cursor.value.docId === id) await cursor.delete();
      cursor = await cursor.continue();
    }
    await tx.done;
    forgetStored(id);
  } finally {
    summaries.touched(id);
  }
}

/** Moves a document into a folder (null: the top level); a missing document stays missing. */
export async function setDocFolder(id: string, folderId: string | null): Promise<void> {
  const db = await openLibraryDb();
  try {
    const tx = db.transaction('docs', 'readwrite');
    summaries.writing(id);
    const record: unknown = await tx.store.get(id);
    if (isObject(record)) await tx.store.put({ doc: record.doc, folderId, savedAt: record.savedAt }, id);
    await tx.done;
  } finally {
    summaries.touched(id);
  }
}

export async function createFolder(name: string, parentId: string | null = null): Promise<string> {
  const db = await openLibraryDb();
  const tx = db.transaction('folders', 'readwrite');
  const record: FolderRecord = { name, parentId };
  const key = await addUnderNewKey(tx.store, record);
  await tx.done;
  return key;
}

/** Folders sorted by name in the user's collation; equal names keep key order. */
/** Every folder by name; rejects when the library cannot be read. */
export async function readFolders(): Promise<FolderEntry[]> {
  const db = await openLibraryDb();
  const tx = db.transaction('folders');
  const [keys, records] = await Promise.all([tx.store.getAllKeys(), tx.store.getAll()]);
  const list: FolderEntry[] = [];
  keys.forEach((key, i) => {
    const v: unknown = records[i];
    if (isObject(v) && typeof v.name === 'string' && typeof key === 'string') list.push({ id: key, name: v.name, parentId: parentOf(v) });
  });
  return list.sort((a, b) => a.name.localeCompare(b.name));
}

export async function listFolders(): Promise<FolderEntry[]> {
  return readFolders().catch(() => []);
}

/** Writes a folder under its own key, replacing any folder there (the cloud import). */
export async function rawPutFolder(folder: FolderEntry): Promise<void> {
  const db = await openLibraryDb();
  const record: FolderRecord = { name: folder.name, parentId: folder.parentId };
  await db.put('folders', record, folder.id);
}

export async function renameFolder(id: string, name: string): Promise<void> {
  const db = await openLibraryDb();
  const tx = db.transaction('folders', 'readwrite');
  const old: unknown = await tx.store.get(id);
  const record: FolderRecord = { name, parentId: parentOf(old) };
  await tx.store.put(record, id);
  await tx.done;
}

/** Deletes a folder; its documents and sub-folders move up to its parent. */
export async function deleteFolder(id: string): Promise<void> {
  const db = await openLibraryDb();
  try {
    const tx = db.transaction(['docs', 'folders'], 'readwrite');
    summaries.forget();
    const folders = tx.objectStore('folders');
    const parent = parentOf(await folders.get(id));

    let docs = await tx.objectStore('docs').openCursor();
    while (docs) {
      const v: unknown = docs.value;
      if (isObject(v) && v.folderId === id) await docs.update({ doc: v.doc, folderId: parent, savedAt: v.savedAt });
      docs = await docs.continue();
    }
    let sub = await folders.openCursor();
    while (sub) {
      const v: unknown = sub.value;
      if (sub.key !== id && isObject(v) && parentOf(v) === id) await sub.update({ name: v.name, parentId: parent });
      sub = await sub.continue();
    }
    await folders.delete(id);
    await tx.done;
  } finally {
    summaries.forget();
  }
}

export function getLastOpened(): string | null {
  try {
    return localStorage.getItem(LAST_DOC_KEY);
  } catch {
    return null;
  }
}

export function setLastOpened(id: string): void {
  try {
    localStorage.setItem(LAST_DOC_KEY, id);
  } catch {
    // Unavailable storage: start-up falls back to the newest document.
  }
}

/**
 * Moves the single document an older release kept under "current" into an ordinary record. A legacy
 * document that does not validate stays where it is. Never throws.
 */
export async function migrateLegacy(): Promise<void> {
  try {
    const db = await openLibraryDb();
    const tx = db.transaction('docs', 'readwrite');
    const legacy: unknown = await tx.store.get(LEGACY_KEY);
    if (legacy === undefined) return;
    summaries.forget();
    const doc = validDoc(migrate(legacy));
    if (!doc || doc.id === LEGACY_KEY) return;
    const record: DocRecord = { doc, folderId: null, savedAt: nowIso() };
    await tx.store.put(record, doc.id);
    await tx.store.delete(LEGACY_KEY);
    await tx.done;
    summaries.forget();
    setLastOpened(doc.id);
  } catch {
    // The legacy record stays for another attempt.
  }
}

export async function saveVersion(name: string, doc: Document): Promise<void> {
  const db = await openLibraryDb();
  const tx = db.transaction('versions', 'readwrite');
  const record: VersionRecord = { name, savedAt: nowIso(), doc: plainDocument(doc), docId: doc.id };
  await addUnderNewKey(tx.store, record);
  await tx.done;
}

/** The document's versions that validate, newest first. */
export async function listVersions(docId: string): Promise<VersionEntry[]> {
  try {
    const db = await openLibraryDb();
    const list: VersionEntry[] = [];
    let cursor = await db.transaction('versions').store.openCursor();
    while (cursor) {
      const v: unknown = cursor.value;
      if (isObject(v) && v.docId === docId && typeof v.name === 'string' && typeof v.savedAt === 'string') {
        const doc = validDoc(v.doc);
        if (doc && typeof cursor.key === 'string') list.push({ key: cursor.key, name: v.name, savedAt: v.savedAt, doc });
      }
      cursor = await cursor.continue();
    }
    return newestFirst(list);
  } catch {
    return [];
  }
}

export async function deleteVersion(key: string): Promise<void> {
  const db = await openLibraryDb();
  await db.delete('versions', key);
}
