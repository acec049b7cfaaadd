import { mapEntries, recordReader, type Edge } from '@vantrel/document';
import { editedIds, madeFrom } from './docHistory';

// Edge ids by end node, so a delete finds a node's edges, and the canvas the edges a moved node drags,
// without a pass over every edge. One index serves a whole line of edge maps made from one another (a
// document's undo history among them): it lists every edge that had the node as an end in any of them,
// and a lookup keeps those of the asked-for map that still do. A map the store made from an indexed
// one by a few edits adds the edges those edits put in; any other map is indexed in one pass.

type Index = Map<string, Set<string>>;
const indexes = new WeakMap<object, Index>();

function add(index: Index, node: string, id: string): void {
  const set = index.get(node);
  // Not `new Set([id])`, which walks an array's iterator: a paste adds a set per new node.
  if (set) set.add(id);
  else index.set(node, new Set<string>().add(id));
}

function addEdge(index: Index, id: string, e: Edge): void {
  add(index, e.from, id);
  add(index, e.to, id);
}

/** The index that lists every edge of `edges` under its two ends. */
function indexOf(edges: Readonly<Record<string, Edge>>): Index {
  const known = indexes.get(edges);
  if (known) return known;
  // The maps this one was made from, newest first, back to one already indexed.
  let from: Readonly<Record<string, Edge>> | undefined;
  const made: Readonly<Record<string, Edge>>[] = [edges];
  for (const candidate of madeFrom(edges)) {
    if (indexes.has(candidate)) {
      from = candidate;
      break;
    }
    made.push(candidate);
  }
  if (!from) {
    // A pass over this map's edges, which vouches for this map alone.
    const index: Index = new Map();
    for (const [id, e] of mapEntries(edges)) addEdge(index, id, e);
    indexes.set(edges, index);
    return index;
  }
  const index = indexes.get(from)!;
  let prev = from;
  for (let i = made.length - 1; i >= 0; i--) {
    const read = recordReader(made[i]);
    for (const id of editedIds(prev, made[i]) ?? []) {
      const e = read(id);
      if (e) addEdge(index, id, e);
    }
    prev = made[i];
    indexes.set(prev, index);
  }
  return index;
}

/** Indexes the map now, so the first edit that asks does not pay for the pass. */
export function indexEdges(edges: Readonly<Record<string, Edge>>): void {
  indexOf(edges);
}

/** The ids of the edges of `edges` with an end among the given nodes. */
export function edgesAt(edges: Readonly<Record<string, Edge>>, nodes: Iterable<string>): Set<string> {
  const out = new Set<string>();
  const index = indexOf(edges);
  const read = recordReader(edges);
  for (const node of nodes) {
    const ids = index.get(node);
    if (ids === undefined) continue;
    for (const id of ids) {
      const e = read(id);
      if (e && (e.from === node || e.to === node)) out.add(id);
    }
  }
  return out;
}
