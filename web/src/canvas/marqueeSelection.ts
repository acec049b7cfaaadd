/** What a marquee rectangle selects. */
import { mapEntries, type Document } from '@vantrel/document';
import { nodeHeight, nodeWidth } from '../geometry';
import type { MultiSelection } from '../store/useDoc';

export interface Rect {
  x: number;
  y: number;
  w: number;
  h: number;
}

/** Strict overlap: rectangles that only touch do not count. */
function overlaps(a: Rect, b: Rect): boolean {
  return a.x < b.x + b.w && a.x + a.w > b.x && a.y < b.y + b.h && a.y + a.h > b.y;
}

/**
 * Visible nodes the marquee crosses, edges with both ends among them, notes by their fixed hit
 * rectangle and boxes (a collapsed one as its 150 × 100 card).
 */
export function marqueeSelection(doc: Document, m: Rect, hiddenIn: ReadonlyMap<string, string>): MultiSelection {
  const nodes: string[] = [];
  for (const [id, n] of mapEntries(doc.nodes)) {
    if (hiddenIn.has(id)) continue;
    if (overlaps({ x: n.x, y: n.y, w: nodeWidth(n), h: nodeHeight(n) }, m)) nodes.push(id);
  }
  const picked = new Set(nodes);
  const edges = mapEntries(doc.edges)
    .filter(([, e]) => picked.has(e.from) && picked.has(e.to))
    .map(([id]) => id);
  const texts = mapEntries(doc.texts ?? {})
    .filter(([, t]) => overlaps({ x: t.x - 6, y: t.y - 16, w: 120, h: 24 }, m))
    .map(([id]) => id);
  const boxes = mapEntries(doc.boxes ?? {})
    .filter(([, b]) => overlaps({ x: b.x, y: b.y, w: b.collapsed ? 150 : b.w, h: b.collapsed ? 100 : b.h }, m))
    .map(([id]) => id);
  return { nodes, edges, texts, boxes };
}
