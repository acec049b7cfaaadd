import type { Document } from '@vantrel/document';
import type { MultiSelection } from './docTypes';
import { recordOf } from './docHistory';

/**
 * The multi-selection without ids the document no longer holds (a collaborator or an undo removed
 * them); null when nothing is left.
 */
export function presentMulti(doc: Document, multi: MultiSelection | null): MultiSelection | null {
  if (!multi) return null;
  const keep = (ids: string[], map: Readonly<Record<string, unknown>> | undefined) => {
    const kept = ids.filter((id) => recordOf(map, id) !== undefined);
    return kept.length === ids.length ? ids : kept;
  };
  const next: MultiSelection = {
    nodes: keep(multi.nodes, doc.nodes),
    edges: keep(multi.edges, doc.edges),
    texts: keep(multi.texts, doc.texts),
    boxes: keep(multi.boxes, doc.boxes),
  };
  const unchanged = next.nodes === multi.nodes && next.edges === multi.edges && next.texts === multi.texts && next.boxes === multi.boxes;
  if (unchanged) return multi;
  return next.nodes.length + next.edges.length + next.texts.length + next.boxes.length > 0 ? next : null;
}
