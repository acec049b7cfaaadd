/** How collapsed boxes stand in for their hidden members when edges are drawn. */
import { mapEntries, type Box, type Document, type Edge, type Node } from '@vantrel/document';
import { nearestSide, type Placed } from '../geometry';

/** A collapsed box's 150 × 100 card, as an edge end. */
export interface CardRecord extends Placed {
  type: 'box';
  label: string;
}

/** Member node id → id of the collapsed box hiding it; a later box wins a node listed twice. */
export function collapsedMemberMap(boxes: Document['boxes']): Map<string, string> {
  const map = new Map<string, string>();
  for (const [id, b] of mapEntries(boxes ?? {})) {
    if (!b.collapsed) continue;
    for (const m of b.members ?? []) map.set(m, id);
  }
  return map;
}

export function cardOf(box: Box): CardRecord {
  return { type: 'box', x: box.x, y: box.y, label: box.label ?? '' };
}

export interface DrawnEdge {
  from: Placed;
  to: Placed;
  fromSide?: string;
  toSide?: string;
}

/**
 * The two ends an edge is drawn between, or null when it is not drawn (a missing end, or both ends
 * inside the same collapsed box). `card` returns a stable card record per box so views stay memoised.
 */
export function drawnEnds(
  e: Edge,
  nodes: Record<string, Node>,
  hiddenIn: Map<string, string>,
  card: (boxId: string) => CardRecord | undefined,
): DrawnEdge | null {
  const fb = hiddenIn.get(e.from);
  const tb = hiddenIn.get(e.to);
  if (fb !== undefined && fb === tb) return null;
  const fromNode = nodes[e.from];
  const toNode = nodes[e.to];
  const from = fb !== undefined ? card(fb) : fromNode;
  const to = tb !== undefined ? card(tb) : toNode;
  if (!from || !to) return null;
  // The card's side faces the other end's default-sized centre, whatever that end's real size.
  const towards = (r: Placed) => ({ x: r.x + 75, y: r.y + 50 });
  return {
    from,
    to,
    fromSide: fb !== undefined ? nearestSide(from, towards(to)) : undefined,
    toSide: tb !== undefined ? nearestSide(to, towards(from)) : undefined,
  };
}
