import { newDocId, type Document } from '@vantrel/document';
import { askConfirm, askText } from '../shared/prompt';
import { showInEditor } from '../panels';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { createFolder, deleteDoc, deleteFolder, getDoc, listDocs, renameFolder, saveDoc, setDocFolder } from '../library';
import { LAST_DOC_KEY } from '../library/localLibrary';
import { deleteCloudDoc, pushDoc, pushFolders, storeCloudDoc, syncCloud } from '../library/cloud';
import type { DocSummary, FolderEntry } from '../library/localLibrary';

// The home page's actions on the library. Each answers once its library writes are done, so the page
// reloads its lists after it; a failure rejects and the page then leaves its lists as they are.

export type NewKind = 'blank' | 'sample' | 'mindmap';

/** Stores the open document (never a shared view), opens a new one, stores it in `folderId` and shows it. */
export async function createDoc(kind: NewKind, folderId: string | null): Promise<void> {
  if (!useUi.getState().shareView) await saveDoc(useDoc.getState().doc);
  const store = useDoc.getState();
  if (kind === 'mindmap') store.newMindmap();
  else if (kind === 'sample') store.loadSample();
  else store.newDoc();
  useUi.getState().setShareView(false);
  const doc = useDoc.getState().doc;
  await saveDoc(doc);
  if (folderId !== null) {
    await setDocFolder(doc.id, folderId);
    // The autosave pushes without a folder; a new cloud entry would then land at the top level.
    pushDoc(doc, folderId);
  }
  showInEditor(doc);
}

export async function newFolder(parentId: string | null): Promise<boolean> {
  const name = await askText('New folder', { placeholder: 'folder name' });
  if (name === null) return false;
  await createFolder(name, parentId);
  pushFolders();
  return true;
}

export async function renameFolderAsked(folder: FolderEntry): Promise<boolean> {
  const name = await askText('Rename folder', { initial: folder.name });
  if (name === null) return false;
  await renameFolder(folder.id, name);
  pushFolders();
  return true;
}

/** Deletes the folder after asking; its content moves up a level, and its parent is shown. */
export async function deleteFolderAsked(folder: FolderEntry): Promise<boolean> {
  const sure = await askConfirm(`Delete folder “${folder.name}”?`, 'Everything inside moves up one level — nothing is lost.');
  if (!sure) return false;
  await deleteFolder(folder.id);
  pushFolders();
  useUi.getState().setHomeFolder(folder.parentId);
  return true;
}

/** A copy of the copied document in `folderId`, under a fresh id; nothing when it is gone. */
export async function pasteDoc(docId: string, folderId: string | null): Promise<boolean> {
  const source = await getDoc(docId);
  if (!source) return false;
  const copy: Document = {
    ...source,
    id: newDocId(),
    name: `${source.name} (copy)`,
    meta: { ...source.meta, modifiedAt: new Date().toISOString() },
  };
  await saveDoc(copy);
  await setDocFolder(copy.id, folderId);
  pushDoc(copy, folderId);
  return true;
}

/**
 * Moves the document and tells the cloud before the pass: a move changes no save time, so the pass alone
 * would never carry it to another browser.
 */
export async function moveDoc(id: string, folderId: string | null): Promise<void> {
  await setDocFolder(id, folderId);
  const doc = await getDoc(id);
  if (doc) await storeCloudDoc(doc, folderId);
  await syncCloud();
}

/** Renames after asking; the open document is renamed in the editor too, so its next save keeps the name. */
export async function renameDocAsked(summary: DocSummary): Promise<boolean> {
  const name = await askText('Rename diagram', { initial: summary.name });
  if (name === null) return false;
  if (useDoc.getState().doc.id === summary.id) {
    useDoc.getState().renameDoc(name);
    useUi.getState().renameTab(summary.id, name);
  }
  const doc = await getDoc(summary.id);
  if (!doc) return false;
  const renamed = { ...doc, name };
  await saveDoc(renamed);
  pushDoc(renamed);
  return true;
}

/**
 * Deletes after asking, with its versions and its cloud copy. When it is the open document the editor lets
 * go of it without storing it (else its next save would bring it back): the newest other document, or a
 * blank one, takes its place; its tab closes and it stops being the last opened.
 */
export async function deleteDocAsked(summary: DocSummary): Promise<boolean> {
  const sure = await askConfirm(`Delete “${summary.name}”?`, 'Its saved versions are deleted too. This cannot be undone.');
  if (!sure) return false;
  await deleteDoc(summary.id);
  deleteCloudDoc(summary.id);
  const ui = useUi.getState();
  ui.closeTab(summary.id);
  // A read-only view shows someone else's document, whatever its id.
  if (useDoc.getState().doc.id !== summary.id || useUi.getState().shareView) return true;
  try {
    localStorage.removeItem(LAST_DOC_KEY);
  } catch {
    // Without local storage there is no last-opened record to clear.
  }
  const next = (await listDocs()).find((d) => d.id !== summary.id);
  const replacement = next ? await getDoc(next.id) : null;
  if (replacement) useDoc.getState().replaceDoc(replacement);
  else useDoc.getState().newDoc();
  return true;
}
