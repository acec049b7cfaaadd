import { mapEntries, type Box, type Node } from '@vantrel/document';
import { nodeHeight, nodeWidth } from '../geometry';

export function nodeCentre(node: Node): { x: number; y: number } {
  return { x: node.x + nodeWidth(node) / 2, y: node.y + nodeHeight(node) / 2 };
}

/** Ids of the nodes whose centres lie inside the box (borders included), in node-map order. */
export function boxMembers(box: Box, nodes: Record<string, Node>): string[] {
  const ids: string[] = [];
  for (const [id, node] of mapEntries(nodes)) {
    const c = nodeCentre(node);
    if (c.x >= box.x && c.x <= box.x + box.w && c.y >= box.y && c.y <= box.y + box.h) ids.push(id);
  }
  return ids;
}
