import { parseDocument, stringifyDocument, type Document } from '@vantrel/document';
import { genericKind } from '../catalog';

/**
 * The copy of the open document that a run gets: the canonical text read back (canonical key
 * order, absent fields absent), with every node's type replaced by its generic kind, so the agent
 * never sees a cloud-pack icon key. Nothing else changes.
 */
export function labRunDocument(doc: Document): Document {
  const copy = parseDocument(stringifyDocument(doc));
  for (const node of Object.values(copy.nodes)) node.type = genericKind(node.type);
  return copy;
}
