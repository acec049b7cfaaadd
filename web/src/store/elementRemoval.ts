import { mapEntries, type Document } from '@vantrel/document';
import type { MultiSelection } from './docTypes';
import { recordOf, removeRecords, withMap } from './docHistory';
import { edgesAt } from './edgeIndex';

/**
 * The document without the listed elements, the edges touching a removed node, and the decisions
 * on anything removed. Optional maps that become empty are dropped; unknown ids remove nothing.
 */
export function withoutElements(doc: Document, ids: MultiSelection): Document {
  const nodeIds = new Set(ids.nodes.filter((id) => recordOf(doc.nodes, id)));
  const edgeIds = edgesAt(doc.edges, nodeIds);
  for (const id of ids.edges) if (recordOf(doc.edges, id)) edgeIds.add(id);
  const boxIds = new Set(ids.boxes.filter((id) => recordOf(doc.boxes, id)));
  // Ids are unique per map only, so a decision is matched by its kind as well as its target.
  const gone = { node: nodeIds, edge: edgeIds, box: boxIds };
  const decisionIds = mapEntries(doc.decisions ?? {})
    .filter(([, d]) => gone[d.kind]?.has(d.target))
    .map(([id]) => id);

  let out = withMap(doc, 'nodes', removeRecords(doc.nodes, nodeIds));
  out = withMap(out, 'edges', removeRecords(doc.edges, edgeIds));
  if (doc.texts) out = withMap(out, 'texts', removeRecords(doc.texts, ids.texts));
  if (doc.boxes) out = withMap(out, 'boxes', removeRecords(doc.boxes, boxIds));
  if (doc.decisions) out = withMap(out, 'decisions', removeRecords(doc.decisions, decisionIds));
  return out;
}
