import { mapEntries, type Box, type Node } from '@vantrel/document';
import { nodeCentre } from '../geometry';

/** Ids of the nodes whose centres lie inside the box (borders included), in node-map order. */
export function boxMembers(box: Box, nodes: Record<string, Node>): string[] {
  const ids: string[] = [];
  for (const [id, node] of mapEntries(nodes)) {
    const c = nodeCentre(node);
    if (c.x >= box.x && c.x <= box.x + box.w && c.y >= box.y && c.y <= box.y + box.h) ids.push(id);
  }
  return ids;
}
