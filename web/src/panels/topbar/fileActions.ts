import { parseDocument, stringifyDocument, type Document } from '@vantrel/document';
import { downloadBlob, exportFileBase } from '../../canvas/export';
import { startPacksFor } from '../../catalog';
import { saveDoc } from '../../library';
import { beforeOpeningName, keepStoredAsVersion } from '../../library/keepStoredVersion';
import { useDoc } from '../../store/useDoc';
import { useUi } from '../../store/useUi';
import { tell } from '../../shared/prompt';

export const IMPORT_FAILED_TITLE = 'Import failed';
export const IMPORT_FAILED_TEXT = 'Not a valid vantrel document.';

const DOC_TYPE = 'application/json';

/** "my  system" → "my-system.vantrel"; an empty name saves as "diagram.vantrel". */
export function documentFileName(name: string): string {
  return `${exportFileBase(name)}.vantrel`;
}

export function jsonExportFileName(name: string): string {
  return `${documentFileName(name)}.json`;
}

/** The web's Save: a download of the canonical document text. */
export function downloadDocument(): void {
  const doc = useDoc.getState().doc;
  downloadBlob(stringifyDocument(doc), documentFileName(doc.name), DOC_TYPE);
}

export function downloadJsonExport(): void {
  const doc = useDoc.getState().doc;
  downloadBlob(stringifyDocument(doc), jsonExportFileName(doc.name), DOC_TYPE);
}

/** The document a chosen file holds, or null when it is not one this version can read. */
export function readImport(text: string): Document | null {
  try {
    return parseDocument(text);
  } catch {
    return null;
  }
}

/**
 * Leaves a read-only shared view: the address goes back to "/" so that a reload opens the library's
 * document instead of the share, and autosave stores what is installed next.
 */
function endShareView(): void {
  useUi.getState().setShareView(false);
  history.replaceState(history.state, '', '/');
}

/**
 * Makes an imported document the open one. The outgoing document is stored first, and the library's copy
 * of the imported id is kept as a version when it differs: autosave stores the imported document over it
 * 600 ms later. One with the open document's id is installed as one undoable change instead.
 */
export async function installImported(doc: Document, fileName: string): Promise<void> {
  const shared = useUi.getState().shareView;
  if (!shared) await saveDoc(useDoc.getState().doc);
  await keepStoredAsVersion(doc, beforeOpeningName(fileName));
  const store = useDoc.getState();
  // A viewed document is never kept in the history: undo would bring it back with autosave on.
  if (doc.id === store.doc.id && !shared) store.commitDoc(doc);
  else store.replaceDoc(doc);
  if (shared) endShareView();
  startPacksFor(doc);
  useUi.getState().fitView();
}

/**
 * Imports a chosen file; a file that is not a document reports so and leaves the open one in place. When
 * the library's copy cannot be kept as a version, nothing is imported, so that copy is not replaced.
 */
export async function importDocumentFile(file: File): Promise<void> {
  const doc = readImport(await file.text().catch(() => ''));
  if (!doc) return tell(IMPORT_FAILED_TITLE, IMPORT_FAILED_TEXT);
  await installImported(doc, file.name).catch(() => undefined);
}
