import { canonicalJson } from './canonicalJson';
import { mapEntries, mapKeys, ownRecord } from './recordMap';
import type { Document } from './schemas';

export type RecordDiff = { added: string[]; removed: string[]; changed: string[] };
export type DocumentDiff = { nodes: RecordDiff; edges: RecordDiff; boxes: RecordDiff; texts: RecordDiff; identical: boolean };

// Layout keys: moving, bending or resizing a box is not an architectural change.
const IGNORED = {
  nodes: new Set(['x', 'y']),
  edges: new Set(['via', 'points']),
  boxes: new Set(['x', 'y', 'w', 'h', 'collapsed', 'members']),
  texts: new Set(['x', 'y']),
};

function comparisonText(record: object, ignored: ReadonlySet<string>): string {
  const kept = Object.fromEntries(Object.entries(record).filter(([key]) => !ignored.has(key)));
  return canonicalJson(kept, '', false);
}

function diffMap(base: Record<string, object>, current: Record<string, object>, ignored: ReadonlySet<string>): RecordDiff {
  const diff: RecordDiff = { added: [], removed: [], changed: [] };
  for (const [id, record] of mapEntries(current)) {
    const was = ownRecord(base, id);
    if (was === undefined) diff.added.push(id);
    else if (comparisonText(was, ignored) !== comparisonText(record, ignored)) diff.changed.push(id);
  }
  for (const id of mapKeys(base)) if (ownRecord(current, id) === undefined) diff.removed.push(id);
  return diff;
}

const isEmpty = (d: RecordDiff) => d.added.length === 0 && d.removed.length === 0 && d.changed.length === 0;

/** What changed in the architecture from `base` to `current`: nodes, edges, boxes and notes by id, layout ignored. */
export function diffDocuments(base: Document, current: Document): DocumentDiff {
  const nodes = diffMap(base.nodes, current.nodes, IGNORED.nodes);
  const edges = diffMap(base.edges, current.edges, IGNORED.edges);
  const boxes = diffMap(base.boxes ?? {}, current.boxes ?? {}, IGNORED.boxes);
  const texts = diffMap(base.texts ?? {}, current.texts ?? {}, IGNORED.texts);
  return { nodes, edges, boxes, texts, identical: [nodes, edges, boxes, texts].every(isEmpty) };
}
