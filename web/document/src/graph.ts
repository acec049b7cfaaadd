import { mapEntries, mapKeys, mapValues } from './recordMap';
import type { Document } from './schemas';

// Walks over a document's edges. Ends that name no node are kept as they are: callers skip what
// they cannot resolve.

/** Ids of the edges leaving the node, in edge-map order. */
export function outEdges(doc: Document, nodeId: string): string[] {
  return mapEntries(doc.edges).filter(([, e]) => e.from === nodeId).map(([id]) => id);
}

/** Ids of the edges entering the node, in edge-map order. */
export function inEdges(doc: Document, nodeId: string): string[] {
  return mapEntries(doc.edges).filter(([, e]) => e.to === nodeId).map(([id]) => id);
}

/** Ids of the nodes no edge enters, in node-map order. */
export function sources(doc: Document): string[] {
  const entered = new Set(mapValues(doc.edges).map((e) => e.to));
  return mapKeys(doc.nodes).filter((id) => !entered.has(id));
}

/** Ids of the nodes no edge leaves, in node-map order. */
export function sinks(doc: Document): string[] {
  const left = new Set(mapValues(doc.edges).map((e) => e.from));
  return mapKeys(doc.nodes).filter((id) => !left.has(id));
}

/** Every id reached by following edges from the node; the node itself only when a cycle leads back to it. */
export function reachableFrom(doc: Document, nodeId: string): Set<string> {
  const next = new Map<string, string[]>();
  for (const { from, to } of mapValues(doc.edges)) {
    const list = next.get(from);
    if (list) list.push(to);
    else next.set(from, [to]);
  }
  const reached = new Set<string>();
  const stack = [...(next.get(nodeId) ?? [])];
  while (stack.length > 0) {
    const id = stack.pop()!;
    if (reached.has(id)) continue;
    reached.add(id);
    for (const to of next.get(id) ?? []) stack.push(to);
  }
  return reached;
}
