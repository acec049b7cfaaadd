import { newElementId } from './ids';
import { recordReader } from './recordMap';
import type { Document } from './schemas';

const COLLECTIONS = ['nodes', 'edges', 'texts', 'boxes', 'decisions', 'flows', 'mind'] as const;

/**
 * New element ids for records added to `doc`: none is a key of any of its collections or an id drawn
 * before from the same source. 32 random bits repeat one of a 250,000-record diagram's ids about once
 * in 17,000 draws, and a record put under a repeated id replaces the one it names.
 */
export function elementIdsFor(doc: Document): () => string {
  const made = new Set<string>();
  // Readers taken once: a paste draws tens of thousands of ids, each asked of every collection.
  const held = COLLECTIONS.flatMap((k) => (doc[k] ? [recordReader<unknown>(doc[k]!)] : []));
  const taken = (id: string) => {
    if (made.has(id)) return true;
    for (const read of held) if (read(id) !== undefined) return true;
    return false;
  };
  return () => {
    const id = newElementId(taken);
    made.add(id);
    return id;
  };
}
