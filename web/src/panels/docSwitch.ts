import type { Document } from '@vantrel/document';
import { trackOnce } from '../shared/usage';
import { startPacksFor } from '../catalog';
import { getDoc, getLastOpened, listDocs, saveDoc, setDocFolder, setLastOpened } from '../library';
import { sameContent } from '../library/keepStoredVersion';
import { isStoredCopy } from '../library/storedCopies';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';

/** Delay before centring a freshly shown document, so the canvas has laid out its viewport. */
export const CENTRE_DELAY_MS = 40;

function centreLater(doc: Document): void {
  // A mindmap keeps the view its canvas fitted when the document changed.
  if (doc.kind === 'mindmap') return;
  setTimeout(() => useUi.getState().openAt100(), CENTRE_DELAY_MS);
}

/** Stores the open document unless it is a read-only shared view, which is never stored. */
export async function storeOpenDocument(): Promise<void> {
  if (!useUi.getState().shareView) await saveDoc(useDoc.getState().doc);
}

/**
 * Installs a library document as the open one. A read-only view ends only once it is replaced, so autosave
 * never sees the viewed document while it is off.
 */
function install(doc: Document): void {
  useDoc.getState().replaceDoc(doc);
  useUi.getState().setShareView(false);
}

/** Shows the now open document in the editor: the steps every road into the editor takes. */
export function showInEditor(doc: Document): void {
  startPacksFor(doc);
  setLastOpened(doc.id);
  const ui = useUi.getState();
  ui.addTab(doc.id, doc.name);
  ui.setDiffView(null);
  ui.setPage('editor');
  centreLater(doc);
}

/**
 * The open document again: what the home page lists is the library's record, which another writer (a
 * cloud pass, another tab) may have replaced since this copy was stored or loaded. The caller has checked
 * that the open copy has no change of its own; one with changes stays, for autosave to store.
 */
async function showStoredRecord(open: Document): Promise<void> {
  const stored = await getDoc(open.id);
  if (stored && useDoc.getState().doc === open && !sameContent(stored, open)) install(stored);
}

function clearMulti(): void {
  if (useDoc.getState().multi) useDoc.getState().setMulti(null);
}

/**
 * Makes the library document `id` the open one and shows it in the editor. The outgoing document is
 * stored first: autosave only ever stores the document open when its timer fires. A document that
 * can no longer be loaded closes its tab and leaves everything else as it was. A read-only view is
 * always replaced, even by a library document of the same id: ids repeat across users.
 */
export async function switchToDoc(id: string): Promise<void> {
  const open = useDoc.getState().doc;
  if (open.id !== id || useUi.getState().shareView) {
    await storeOpenDocument();
    const target = await getDoc(id);
    if (!target) {
      useUi.getState().closeTab(id);
      return;
    }
    install(target);
  } else if (isStoredCopy(open)) await showStoredRecord(open);
  clearMulti();
  trackOnce('editor_opened');
  showInEditor(useDoc.getState().doc);
}

/**
 * Shows the editor on the last-opened document. Reached from the landing page, whose road out of the
 * editor has stored the open document already, so nothing is stored here and a missing document
 * simply leaves the open one in place (a read-only view then stays read-only).
 */
export async function enterEditor(): Promise<void> {
  const last = getLastOpened();
  if (last && (last !== useDoc.getState().doc.id || useUi.getState().shareView)) {
    const target = await getDoc(last);
    if (target) install(target);
  }
  showInEditor(useDoc.getState().doc);
}

/** Creates a blank architecture document in the open document's library folder and opens it. */
export async function newCanvasInFolder(): Promise<void> {
  await storeOpenDocument();
  const outgoing = useDoc.getState().doc.id;
  const folderId = (await listDocs()).find((d) => d.id === outgoing)?.folderId ?? null;
  useDoc.getState().newDoc();
  useUi.getState().setShareView(false);
  clearMulti();
  const doc = useDoc.getState().doc;
  await saveDoc(doc);
  // A failed move leaves the new canvas at the top level; it is stored either way.
  if (folderId) await setDocFolder(doc.id, folderId).catch(() => undefined);
  setLastOpened(doc.id);
  const ui = useUi.getState();
  ui.addTab(doc.id, doc.name);
  ui.setDiffView(null);
  centreLater(doc);
}
