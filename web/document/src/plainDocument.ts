import { isRecordMap, plainMap } from './recordMap';
import type { Document } from './schemas';

/**
 * The document with plain objects for its persistent maps, for whatever copies it out of the page:
 * structured clone (the database, messages between pages) refuses a Proxy. Records are shared, and a
 * document with plain maps is returned as it is.
 */
export function plainDocument(doc: Document): Document {
  let out: Record<string, unknown> | null = null;
  for (const key of Object.keys(doc)) {
    const value: unknown = (doc as Record<string, unknown>)[key];
    if (typeof value === 'object' && value !== null && isRecordMap(value)) {
      out ??= { ...doc };
      out[key] = plainMap(value as Record<string, unknown>);
    }
  }
  return (out ?? doc) as Document;
}
