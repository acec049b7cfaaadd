import type { Document } from '@vantrel/document';
import { saveVersion, type VersionEntry } from '../../library';
import { askText } from '../../shared/prompt';
import { useDoc } from '../../store/useDoc';
import { useUi } from '../../store/useUi';
import { nextVersionName } from './versionRules';

export const VERSION_PROMPT = 'Name this version';

/**
 * Asks for a name and stores the open document, as it is when the answer comes, under it.
 * True when a version was stored; a cancelled prompt or a failing library stores nothing.
 */
export async function saveCurrentAsVersion(listed: number): Promise<boolean> {
  const name = await askText(VERSION_PROMPT, { initial: nextVersionName(listed) });
  if (name === null) return false;
  return saveVersion(name, useDoc.getState().doc).then(
    () => true,
    () => false,
  );
}

export function diffAgainst(version: VersionEntry): void {
  useUi.getState().setDiffView({ name: version.name, base: version.doc });
}

/**
 * Installs a version as one undoable change: undo brings back the work it replaced, which autosave
 * would otherwise overwrite in the library (the version keeps the document's id).
 */
export function restoreVersion(doc: Document): void {
  useDoc.getState().commitDoc(doc);
  useUi.getState().setDiffView(null);
}
