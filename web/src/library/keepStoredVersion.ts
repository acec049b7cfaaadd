import { stringifyDocument, type Document } from '@vantrel/document';
import { getDoc, saveVersion } from './localLibrary';

/** Canonical texts compare whole documents; one that cannot be written counts as different. */
export function sameContent(a: Document, b: Document): boolean {
  try {
    return stringifyDocument(a) === stringifyDocument(b);
  } catch {
    return false;
  }
}

/**
 * Keeps the library's copy of `incoming`'s id as a version named `name` when its content differs, before
 * `incoming` takes its place: ids travel with files and between browsers, so the stored copy may hold
 * work that `incoming` lacks. Rejects when the version cannot be stored, so the caller does not go on to
 * replace the copy.
 */
export async function keepStoredAsVersion(incoming: Document, name: string): Promise<void> {
  const stored = await getDoc(incoming.id);
  if (stored && !sameContent(stored, incoming)) await saveVersion(name, stored);
}

/** The name of the version kept of a library document before a file's document of the same id opens. */
export const beforeOpeningName = (fileName: string) => `before opening ${fileName}`;
