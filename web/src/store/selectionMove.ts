import type { Document, Edge } from '@vantrel/document';
import type { MultiSelection } from './docTypes';
import { mapKeys, putRecords, recordOf } from './docHistory';
import { shiftedBends } from './edgeTransforms';

/** The map with the given records put in; the map itself when there are none. */
function withReplaced<T>(map: Record<string, T>, entries: [string, T][]): Record<string, T> {
  return entries.length === 0 ? map : putRecords(map, entries);
}

/**
 * The document with the multi-selection moved by (dx, dy): nodes, notes, boxes, the members of
 * selected collapsed boxes (each node once), and the bends of selected edges and of edges whose
 * two ends moved. Only the maps that change are copied; a selection whose ids all went stale
 * gives the document itself.
 */
export function movedBySelection(doc: Document, multi: MultiSelection, dx: number, dy: number): Document {
  const shift = <T extends { x: number; y: number }>(r: T): T => ({ ...r, x: r.x + dx, y: r.y + dy });
  const { texts: docTexts, boxes: docBoxes } = doc;

  const movedNodes = new Set(multi.nodes.filter((id) => recordOf(doc.nodes, id)));
  const movedBoxes = multi.boxes.filter((id) => recordOf(docBoxes, id));
  for (const id of movedBoxes) {
    const box = docBoxes![id];
    if (box.collapsed) for (const m of box.members ?? []) if (recordOf(doc.nodes, m)) movedNodes.add(m);
  }
  const listedEdges = new Set(multi.edges);
  const shiftedEdges: [string, Edge][] = [];
  // Keys, not entries: a drag step on a large diagram should not allocate a pair per edge.
  for (const id of mapKeys(doc.edges)) {
    const e = doc.edges[id];
    if (!listedEdges.has(id) && !(movedNodes.has(e.from) && movedNodes.has(e.to))) continue;
    const next = shiftedBends(e, dx, dy);
    if (next !== e) shiftedEdges.push([id, next]);
  }

  const nodes = withReplaced(doc.nodes, [...movedNodes].map((id) => [id, shift(doc.nodes[id])]));
  const edges = withReplaced(doc.edges, shiftedEdges);
  const texts = docTexts &&
    withReplaced(docTexts, multi.texts.filter((id) => recordOf(docTexts, id)).map((id) => [id, shift(docTexts[id])]));
  const boxes = docBoxes && withReplaced(docBoxes, movedBoxes.map((id) => [id, shift(docBoxes[id])]));
  if (nodes === doc.nodes && edges === doc.edges && texts === docTexts && boxes === docBoxes) return doc;
  const out: Document = { ...doc, nodes, edges };
  if (texts) out.texts = texts;
  if (boxes) out.boxes = boxes;
  return out;
}
