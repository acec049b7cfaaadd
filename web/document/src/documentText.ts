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

/**
 * A fresh, stripped copy of the value when it is a valid current-version document, else undefined.
 * Unlike `DocumentSchema.parse` it keeps an element whose id is "__proto__".
 */
export const validDocument = compileValidator<Document>(DocumentSchema);

const BOM = '\ufeff';

/**
 * Reads a document file: JSON, then migration, then validation. Throws; never returns a partial document.
 * One leading byte-order mark, which some editors write, is skipped; the writer never writes one.
 */
export function parseDocument(text: string): Document {
  const value = migrate(JSON.parse(text.startsWith(BOM) ? text.slice(1) : text));
  // The compiled validator answers valid files quickly; zod itself describes why a file is refused.
  return validDocument(value) ?? DocumentSchema.parse(value);
}
