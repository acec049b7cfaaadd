import { canonicalJson } from './canonicalJson';
import { migrate } from './migrate';
import { type Document, DocumentSchema } from './schemas';

/**
 * The canonical text of a document file: keys in canonical order at every depth, two-space
 * indentation, one trailing line feed. Throws rather than write a value that JSON would turn into
 * null (NaN, ±Infinity, an undefined or function array element), since the file could not be read back.
 */
export function stringifyDocument(doc: Document): string {
  return canonicalJson(doc, '  ', true) + '\n';
}

/** Reads a document file: JSON, then migration, then validation. Throws; never returns a partial document. */
export function parseDocument(text: string): Document {
  return DocumentSchema.parse(migrate(JSON.parse(text)));
}
