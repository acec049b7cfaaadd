import type { Document } from '@vantrel/document';
import type { MultiSelection } from './useDoc';
import { copyMap, recordOf } from './docHistory';
import { shiftedBends } from './edgeTransforms';

/**
 * The document with the multi-selection moved by (dx, dy): nodes, notes, boxes, the members of
 * selected collapsed boxes (each node once), and the bends of selected edges and of edges whose
 * two ends moved.
 */
export function movedBySelection(doc: Document, multi: MultiSelection, dx: number, dy: number): Document {
  const nodes = copyMap(doc.nodes);
  const moved = new Set<string>();
  const moveNode = (id: string) => {
    const node = recordOf(doc.nodes, id);
    if (!node || moved.has(id)) return;
    moved.add(id);
    nodes[id] = { ...node, x: node.x + dx, y: node.y + dy };
  };
  multi.nodes.forEach(moveNode);

  const out: Document = { ...doc, nodes };
  if (doc.texts) {
    const texts = copyMap(doc.texts);
    for (const id of multi.texts) {
      const t = recordOf(doc.texts, id);
      if (t) texts[id] = { ...t, x: t.x + dx, y: t.y + dy };
    }
    out.texts = texts;
  }
  if (doc.boxes) {
    const boxes = copyMap(doc.boxes);
    for (const id of multi.boxes) {
      const b = recordOf(doc.boxes, id);
      if (!b) continue;
      boxes[id] = { ...b, x: b.x + dx, y: b.y + dy };
      if (b.collapsed) b.members?.forEach(moveNode);
    }
    out.boxes = boxes;
  }
  const listedEdges = new Set(multi.edges);
  const edges = copyMap(doc.edges);
  let shifted = false;
  for (const [id, e] of Object.entries(doc.edges)) {
    if (!listedEdges.has(id) && !(moved.has(e.from) && moved.has(e.to))) continue;
    edges[id] = shiftedBends(e, dx, dy);
    shifted ||= edges[id] !== e;
  }
  out.edges = edges;
  // A selection whose ids all went stale moves nothing and must not look like a change.
  const anyMoved = moved.size > 0 || shifted ||
    multi.texts.some((id) => recordOf(doc.texts, id)) || multi.boxes.some((id) => recordOf(doc.boxes, id));
  return anyMoved ? out : doc;
}
