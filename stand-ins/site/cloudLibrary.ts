import type { CloudDoc, CloudFolder, SiteData } from './siteData';
import type { Outcome } from './accounts';

// The cloud library: documents and a folder tree per user. Every lookup goes through the signed-in user's
// own map, so no id a client sends can reach another user's documents.

function userDocs(data: SiteData, userId: string): Record<string, CloudDoc> {
  return (data.docs[userId] ??= Object.create(null) as Record<string, CloudDoc>);
}

export function listing(data: SiteData, userId: string) {
  const docs = Object.entries(data.docs[userId] ?? {}).map(([id, entry]) => ({
    id,
    name: typeof entry.doc.name === 'string' ? entry.doc.name : '',
    folderId: entry.folderId,
    modifiedAt: entry.modifiedAt,
  }));
  return { docs, folders: data.folders[userId] ?? [] };
}

export function getCloudDoc(data: SiteData, userId: string, id: string): CloudDoc | null {
  return data.docs[userId]?.[id] ?? null;
}

const isObject = (v: unknown): v is Record<string, unknown> => !!v && typeof v === 'object' && !Array.isArray(v);

/**
 * Stores one document. Without `folderId` the stored folder stays. `modifiedAt` moves only when the
 * document or its folder changed, so a PUT that changes nothing leaves it; `now` never repeats a time.
 */
export function putCloudDoc(data: SiteData, userId: string, id: string, body: unknown, now: () => string): Outcome<boolean> {
  if (!isObject(body) || !isObject(body.doc)) return { ok: false, status: 400, error: 'the body needs a "doc" object' };
  if (body.doc.id !== id) return { ok: false, status: 400, error: 'the document id does not match the address' };
  const folderId = body.folderId;
  if (folderId !== undefined && folderId !== null && typeof folderId !== 'string')
    return { ok: false, status: 400, error: '"folderId" must be a folder id or null' };
  const docs = userDocs(data, userId);
  const old = docs[id];
  const nextFolder = folderId === undefined ? (old?.folderId ?? null) : folderId;
  if (old && old.folderId === nextFolder && JSON.stringify(old.doc) === JSON.stringify(body.doc)) return { ok: true, value: false };
  const stamp = now();
  docs[id] = { doc: body.doc, folderId: nextFolder, modifiedAt: stamp, createdAt: old?.createdAt ?? stamp };
  return { ok: true, value: true };
}

export function deleteCloudDoc(data: SiteData, userId: string, id: string): boolean {
  const docs = data.docs[userId];
  if (!docs || !(id in docs)) return false;
  delete docs[id];
  return true;
}

export function putFolders(data: SiteData, userId: string, body: unknown): Outcome<CloudFolder[]> {
  const list = isObject(body) ? body.folders : undefined;
  if (!Array.isArray(list)) return { ok: false, status: 400, error: 'the body needs a "folders" list' };
  const folders: CloudFolder[] = [];
  for (const f of list) {
    if (!isObject(f) || typeof f.id !== 'string' || typeof f.name !== 'string' || !(f.parentId === null || f.parentId === undefined || typeof f.parentId === 'string'))
      return { ok: false, status: 400, error: 'each folder needs a text "id", a text "name" and a "parentId" (text or null)' };
    folders.push({ id: f.id, name: f.name, parentId: (f.parentId as string | null | undefined) ?? null });
  }
  data.folders[userId] = folders;
  return { ok: true, value: folders };
}
