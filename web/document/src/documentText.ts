import { canonicalJson } from './canonicalJson';
import { compileValidator } from './fastValidator';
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

const validDocument = compileValidator<Document>(DocumentSchema);

/** `DocumentSchema` without migration, as its stripped copy or null: the fast path of the schema itself. */
export function checkDocument(value: unknown): Document | null {
  return validDocument(value) ?? null;
}

/** Reads a document file: JSON, then migration, then validation. Throws; never returns a partial document. */
export function parseDocument(text: string): Document {
  const value = migrate(JSON.parse(text));
  // The compiled validator answers valid files quickly; zod itself describes why a file is refused.
  return validDocument(value) ?? DocumentSchema.parse(value);
}
