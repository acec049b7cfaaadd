import type { Document } from '@vantrel/document';
import { useAccount } from '../../account';
import { getDoc, rawPutFolder, saveVersion, storePulledDoc } from '../localLibrary';
import { readDocs, readFolders, validDoc, type DocSummary, type FolderEntry } from '../localLibrary';

/** One entry of the cloud listing; further members are ignored. */
interface CloudEntry {
  id: string;
  modifiedAt: string;
  folderId?: string | null;
}

/** Synchronisation needs both a session and a server that answered. */
export function cloudEnabled(): boolean {
  const { signedIn, serverUp } = useAccount.getState();
  return signedIn && serverUp;
}

/** A same-origin request: the JSON body of a 2xx reply, else null. Never rejects. */
export async function cloudJson(path: string, init: RequestInit = {}): Promise<unknown> {
  try {
    const res = await fetch(path, { ...init, credentials: 'same-origin' });
    if (!res.ok) return null;
    return (await res.json()) as unknown;
  } catch {
    return null;
  }
}

const docPath = (id: string) => `/api/docs/${encodeURIComponent(id)}`;

function putJson(path: string, body: unknown): Promise<unknown> {
  return cloudJson(path, { method: 'PUT', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
}

/** An instant to compare; a missing or unreadable time is the oldest possible. */
const instant = (time: unknown) => {
  const t = typeof time === 'string' ? Date.parse(time) : NaN;
  return Number.isNaN(t) ? -Infinity : t;
};

/** Stores the document in the cloud, with its folder when one is given (null included); settles when answered. */
export async function storeCloudDoc(doc: Document, folderId?: string | null): Promise<void> {
  if (!cloudEnabled()) return;
  await putJson(docPath(doc.id), folderId === undefined ? { doc } : { doc, folderId });
}

/** `storeCloudDoc`, started and not awaited. */
export function pushDoc(doc: Document, folderId?: string | null): void {
  void storeCloudDoc(doc, folderId);
}

export function deleteCloudDoc(id: string): void {
  if (!cloudEnabled()) return;
  void cloudJson(docPath(id), { method: 'DELETE' });
}

/** Replaces the cloud folder tree with the local one; a local listing that failed pushes nothing. */
export function pushFolders(): void {
  if (!cloudEnabled()) return;
  void readFolders().then(
    (folders) => putJson('/api/docs/folders/all', { folders: folders.map(({ id, name, parentId }) => ({ id, name, parentId })) }),
    () => undefined,
  );
}

function asListing(reply: unknown): { docs: CloudEntry[] | null; folders: FolderEntry[] | null } | null {
  if (!reply || typeof reply !== 'object') return null;
  const { docs, folders } = reply as { docs?: unknown; folders?: unknown };
  const entries = Array.isArray(docs)
    ? docs.filter((d): d is CloudEntry => !!d && typeof d === 'object' && typeof (d as CloudEntry).id === 'string')
    : null;
  const tree = Array.isArray(folders)
    ? folders.filter((f): f is FolderEntry => !!f && typeof f === 'object' && typeof (f as FolderEntry).id === 'string' && typeof (f as FolderEntry).name === 'string')
    : null;
  return { docs: entries, folders: tree };
}

/**
 * A pulled document is kept only when it validates and names the listed id: anything else would replace a
 * good local copy with one the library cannot read, or land under another id.
 */
function pulledDoc(reply: unknown, id: string): Document | null {
  const doc: unknown = reply && typeof reply === 'object' ? (reply as { doc?: unknown }).doc : undefined;
  return validDoc(doc) && (doc as { id?: unknown }).id === id ? (doc as Document) : null;
}

/** The version that keeps a pulled copy which the local copy's own changes replace. */
export const CLOUD_COPY_VERSION = 'cloud copy before local changes';

type PulledHandler = (doc: Document) => Promise<void>;
let settlePulled: PulledHandler = async () => undefined;

/**
 * Who settles each pulled copy, once it is stored, with the document open in the editor: the editor's
 * autosave, once it runs. Until then the open document is start-up's and nothing is settled.
 */
export function onPulledDoc(handler: PulledHandler): void {
  settlePulled = handler;
}

let running: Promise<void> | null = null;

/**
 * Starts a reconciling pass, or joins the one already running: passes started together (the account
 * watch and the home page at a signed-in start) would only repeat the same requests.
 */
export function syncCloud(): Promise<void> {
  if (!cloudEnabled()) return Promise.resolve();
  running ??= reconcile().finally(() => {
    running = null;
  });
  return running;
}

/**
 * One reconciling pass: pulls what is newer in the cloud (handing each pulled copy to `onPulledDoc`'s
 * handler), adds cloud folders unknown here, pushes what is newer here, then the folder tree. It never
 * deletes, and ends early rather than push from a local listing that could not be read.
 */
async function reconcile(): Promise<void> {
  const listing = asListing(await cloudJson('/api/docs/'));
  if (!listing?.docs) return;
  let local: DocSummary[];
  try {
    local = await readDocs();
  } catch {
    return;
  }
  const localById = new Map(local.map((d) => [d.id, d]));
  const cloudById = new Map(listing.docs.map((d) => [d.id, d]));

  for (const entry of listing.docs) {
    const mine = localById.get(entry.id);
    if (mine && !(instant(entry.modifiedAt) > instant(mine.savedAt))) continue;
    const doc = pulledDoc(await cloudJson(docPath(entry.id)), entry.id);
    if (!doc) continue;
    // Stamped with the cloud's time, not now: a copy saved "later" would be pushed back, and a change made
    // elsewhere between the listing and that push would be overwritten by the stale copy.
    const savedAt = Number.isFinite(instant(entry.modifiedAt)) ? entry.modifiedAt : new Date().toISOString();
    // Saved here while the copy was fetched: the local copy stays and is pushed below, the cloud's is kept.
    if (!(await storePulledDoc(doc, typeof entry.folderId === 'string' ? entry.folderId : null, savedAt, mine?.savedAt ?? null))) {
      await saveVersion(CLOUD_COPY_VERSION, doc);
      continue;
    }
    await settlePulled(doc);
  }

  if (!listing.folders) return;
  const known = new Set((await readFolders()).map((f) => f.id));
  for (const f of listing.folders) {
    if (!known.has(f.id)) await rawPutFolder({ id: f.id, name: f.name, parentId: typeof f.parentId === 'string' ? f.parentId : null });
  }

  let fresh: DocSummary[];
  try {
    fresh = await readDocs();
  } catch {
    return;
  }
  for (const summary of fresh) {
    const entry = cloudById.get(summary.id);
    if (entry && !(instant(summary.savedAt) > instant(entry.modifiedAt))) continue;
    const doc = await getDoc(summary.id);
    if (doc) pushDoc(doc, summary.folderId ?? null);
  }
  pushFolders();
}
