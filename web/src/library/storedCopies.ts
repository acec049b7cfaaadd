import type { Document } from '@vantrel/document';

/**
 * Which document objects this page knows to hold no change of their own: those it stored or read from
 * the library since its own last save under their id. Documents are copy-on-write, so any edit makes an
 * object that is not among them. A write from elsewhere (a cloud pull, another tab) forgets nothing: a copy
 * stored here before it still has no change of its own, it is only older.
 */
const known = new Map<string, WeakSet<Document>>();
/** The object this page last wrote under each id. */
const lastWritten = new Map<string, Document>();

/** `doc` was written by this page's own save: every earlier copy of its id may now lack a change. */
export function noteSaved(doc: Document): void {
  known.set(doc.id, new WeakSet([doc]));
  lastWritten.set(doc.id, doc);
}

/** `doc` was written as it came from elsewhere. */
export function notePulled(doc: Document): void {
  noteRead(doc);
  lastWritten.set(doc.id, doc);
}

/** `doc` is what the library held under its id when it was read. */
export function noteRead(doc: Document): void {
  const set = known.get(doc.id);
  if (set) set.add(doc);
  else known.set(doc.id, new WeakSet([doc]));
}

export function forgetStored(id: string): void {
  known.delete(id);
  lastWritten.delete(id);
}

/** True when `doc` has no change since this page last stored or loaded it. */
export function isStoredCopy(doc: Document): boolean {
  return known.get(doc.id)?.has(doc) ?? false;
}

/** True when `doc` is the very object the library last wrote under its id: storing it again adds nothing. */
export function isLastStored(doc: Document): boolean {
  return lastWritten.get(doc.id) === doc;
}
