import { mapEntries, mapKeys, type Document } from '@vantrel/document';

/** Lower-case label → node id; of two nodes with one label the later wins. A Map, so "constructor" finds nothing. */
export function labelIndex(doc: Document): Map<string, string> {
  const index = new Map<string, string>();
  for (const [id, n] of mapEntries(doc.nodes)) index.set(n.label.toLowerCase(), id);
  return index;
}

export function isNodeId(doc: Document, id: string): boolean {
  return Object.hasOwn(doc.nodes, id);
}

/**
 * The node ids a model's component references name: an exact id, else an id in other letter case, else a
 * label in any case. Keeps the model's order, without repeats; anything unresolved is dropped.
 */
export function resolveAnchors(anchors: unknown, doc: Document): string[] {
  if (!Array.isArray(anchors)) return [];
  const byLowerId = new Map<string, string>();
  for (const id of mapKeys(doc.nodes)) byLowerId.set(id.toLowerCase(), id);
  const byLabel = labelIndex(doc);
  const ids: string[] = [];
  for (const anchor of anchors) {
    if (typeof anchor !== 'string') continue;
    const lower = anchor.toLowerCase();
    const id = isNodeId(doc, anchor) ? anchor : (byLowerId.get(lower) ?? byLabel.get(lower));
    if (id !== undefined && !ids.includes(id)) ids.push(id);
  }
  return ids;
}
