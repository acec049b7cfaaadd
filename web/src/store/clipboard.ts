import { mapEntries, mapKeys, type Box, type Document, type Edge, type Node, type Text } from '@vantrel/document';
import type { MultiSelection, SelectionRef } from './docTypes';
import { boxMembers } from './boxMembers';
import { shiftedBends } from './edgeTransforms';
import { putRecord, putRecords, recordOf } from './docHistory';

export type FragmentPayload = {
  kind: 'fragment';
  nodes: Record<string, Node>;
  edges: Record<string, Edge>;
  texts: Record<string, Text>;
  boxes: Record<string, Box>;
};

/**
 * The selected elements' records, keyed by the ids they had in their document. The records are the
 * document's own: no record is ever changed in place (the undo history shares them too), so a copy
 * holds them as they were when copied.
 */
export type ClipboardPayload =
  | { kind: 'node'; node: Node }
  | { kind: 'text'; text: Text }
  | { kind: 'edge'; edge: Edge }
  | { kind: 'box'; box: Box; nodes: Record<string, Node>; edges: Edge[] }
  | FragmentPayload;

type Point = { x: number; y: number };

function picked<T>(map: Record<string, T> | undefined, ids: Iterable<string>): Record<string, T> {
  const entries: [string, T][] = [];
  for (const id of ids) {
    const rec = recordOf(map, id);
    if (rec) entries.push([id, rec]);
  }
  return Object.fromEntries(entries);
}

function edgesWithin(doc: Document, nodeIds: Set<string>): [string, Edge][] {
  return mapEntries(doc.edges).filter(([, e]) => nodeIds.has(e.from) && nodeIds.has(e.to));
}

const everything = <T>(map: Record<string, T> | undefined) => (map ? picked(map, mapKeys(map)) : {});

export function wholeDocFragment(doc: Document): FragmentPayload {
  return { kind: 'fragment', nodes: everything(doc.nodes), edges: everything(doc.edges), texts: everything(doc.texts), boxes: everything(doc.boxes) };
}

/** The payload for the multi-selection, else the single selection; null when there is nothing to copy. */
export function buildPayload(doc: Document, selection: SelectionRef | null, multi: MultiSelection | null): ClipboardPayload | null {
  if (multi) {
    const nodes = picked(doc.nodes, multi.nodes);
    return {
      kind: 'fragment',
      nodes,
      edges: Object.fromEntries(edgesWithin(doc, new Set(Object.keys(nodes)))),
      texts: picked(doc.texts, multi.texts),
      boxes: picked(doc.boxes, multi.boxes),
    };
  }
  if (!selection) return null;
  const { kind, id } = selection;
  if (kind === 'node') {
    const node = recordOf(doc.nodes, id);
    return node ? { kind, node } : null;
  }
  if (kind === 'edge') {
    const edge = recordOf(doc.edges, id);
    return edge ? { kind, edge } : null;
  }
  if (kind === 'text') {
    const text = recordOf(doc.texts, id);
    return text ? { kind, text } : null;
  }
  const box = recordOf(doc.boxes, id);
  if (!box) return null;
  const contents = box.collapsed ? (box.members ?? []) : boxMembers(box, doc.nodes);
  const nodes = picked(doc.nodes, contents);
  const edges = edgesWithin(doc, new Set(Object.keys(nodes))).map(([, e]) => e);
  return { kind: 'box', box, nodes, edges };
}

export interface PasteResult {
  doc: Document;
  /** What the paste selects; null clears the single selection. */
  selection: SelectionRef | null;
}

const moved = <T extends Point>(rec: T, dx: number, dy: number): T => ({ ...rec, x: rec.x + dx, y: rec.y + dy });

function remapMembers(box: Box, idMap: Map<string, string>): Box {
  if (!box.members) return box;
  return { ...box, members: box.members.filter((m) => idMap.has(m)).map((m) => idMap.get(m)!) };
}

/**
 * The document with the payload's nodes and the edges between them added under fresh ids, and the
 * old-to-new node ids.
 */
function pasteNodesAndEdges(
  doc: Document, nodes: Record<string, Node>, edges: Iterable<Edge>, dx: number, dy: number, newId: () => string,
): { doc: Document; idMap: Map<string, string> } {
  const idMap = new Map<string, string>();
  const newNodes: [string, Node][] = [];
  for (const [oldId, node] of Object.entries(nodes)) {
    const id = newId();
    idMap.set(oldId, id);
    newNodes.push([id, moved(node, dx, dy)]);
  }
  const newEdges: [string, Edge][] = [];
  for (const e of edges) {
    const from = idMap.get(e.from);
    const to = idMap.get(e.to);
    if (from === undefined || to === undefined) continue;
    newEdges.push([newId(), shiftedBends({ ...e, from, to }, dx, dy)]);
  }
  return { doc: { ...doc, nodes: putRecords(doc.nodes, newNodes), edges: putRecords(doc.edges, newEdges) }, idMap };
}

/**
 * The document with a copy of the payload added under fresh ids, at the point or at the cascading
 * offset of paste n; null when nothing can be added (an edge whose nodes are not in the document).
 * The payload itself is never changed, so it can be pasted again. Pasted records are new objects
 * with new copies of what moves in them; the values they keep (a contract, links) are shared with
 * the payload, as documents share records, since neither is ever changed in place.
 */
export function pastePayload(doc: Document, payload: ClipboardPayload, at: Point | undefined, n: number,
  newId: () => string): PasteResult | null {
  const offset = (rec: Point, step: number): [number, number] =>
    at ? [at.x - rec.x, at.y - rec.y] : [step * n, step * n];

  switch (payload.kind) {
    case 'node': {
      const id = newId();
      const [dx, dy] = offset(payload.node, 32);
      return { doc: { ...doc, nodes: putRecord(doc.nodes, id, moved(payload.node, dx, dy)) }, selection: { kind: 'node', id } };
    }
    case 'text': {
      const id = newId();
      const [dx, dy] = offset(payload.text, 32);
      return { doc: { ...doc, texts: putRecord(doc.texts, id, moved(payload.text, dx, dy)) }, selection: { kind: 'text', id } };
    }
    case 'edge': {
      const a = recordOf(doc.nodes, payload.edge.from);
      const b = recordOf(doc.nodes, payload.edge.to);
      if (!a || !b) return null;
      const k = 40 * n;
      const { points } = payload.edge;
      // With bends only the points move; without, the copy bends at the corners' midpoint.
      const edge: Edge = points && points.length > 0
        ? { ...payload.edge, points: points.map((p) => ({ x: p.x + k, y: p.y + k })) }
        : { ...payload.edge, via: { x: (a.x + b.x) / 2 + k, y: (a.y + b.y) / 2 + k } };
      const id = newId();
      return { doc: { ...doc, edges: putRecord(doc.edges, id, edge) }, selection: { kind: 'edge', id } };
    }
    case 'box': {
      const [dx, dy] = offset(payload.box, 40);
      const { doc: into, idMap } = pasteNodesAndEdges(doc, payload.nodes, payload.edges, dx, dy, newId);
      const id = newId();
      const box = remapMembers(moved(payload.box, dx, dy), idMap);
      return { doc: { ...into, boxes: putRecord(doc.boxes, id, box) }, selection: { kind: 'box', id } };
    }
    case 'fragment': {
      // The top left of what is placed, in one pass that makes nothing per record.
      let x = Infinity;
      let y = Infinity;
      for (const map of [payload.nodes, payload.texts, payload.boxes]) {
        for (const p of Object.values<Point>(map)) {
          if (p.x < x) x = p.x;
          if (p.y < y) y = p.y;
        }
      }
      const [dx, dy] = offset(x === Infinity ? { x: 0, y: 0 } : { x, y }, 48);
      const { doc: out, idMap } = pasteNodesAndEdges(doc, payload.nodes, Object.values(payload.edges), dx, dy, newId);
      const texts = Object.values(payload.texts);
      if (texts.length > 0) out.texts = putRecords(doc.texts, texts.map((t) => [newId(), moved(t, dx, dy)]));
      const boxes = Object.values(payload.boxes);
      if (boxes.length > 0) out.boxes = putRecords(doc.boxes, boxes.map((b) => [newId(), remapMembers(moved(b, dx, dy), idMap)]));
      return { doc: out, selection: null };
    }
  }
}
