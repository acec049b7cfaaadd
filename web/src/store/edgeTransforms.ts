import type { Edge } from '@vantrel/document';

/** The edge running the other way: ends, sides and anchor fractions swapped, bends reversed. */
export function reversedEdge(edge: Edge): Edge {
  const out: Edge = {
    ...edge,
    from: edge.to,
    to: edge.from,
    fromSide: edge.toSide,
    toSide: edge.fromSide,
    fromPos: edge.toPos,
    toPos: edge.fromPos,
  };
  // A fraction present on one end only must not leave an undefined key on the other.
  if (out.fromPos === undefined) delete out.fromPos;
  if (out.toPos === undefined) delete out.toPos;
  if (edge.points) out.points = [...edge.points].reverse();
  return out;
}

/** The edge with its bend geometry (points, via) moved by (dx, dy); the same record when it has none. */
export function shiftedBends(edge: Edge, dx: number, dy: number): Edge {
  const hasPoints = !!edge.points && edge.points.length > 0;
  if (!hasPoints && !edge.via) return edge;
  const out: Edge = { ...edge };
  if (hasPoints) out.points = edge.points!.map((p) => ({ x: p.x + dx, y: p.y + dy }));
  if (edge.via) out.via = { x: edge.via.x + dx, y: edge.via.y + dy };
  return out;
}
