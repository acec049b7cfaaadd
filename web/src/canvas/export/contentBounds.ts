/** What part of the canvas an exported picture covers, and what its file is called. */
import type { Document } from '@vantrel/document';
import { nodeHeight, nodeWidth } from '../geometry';

export const EXPORT_MARGIN = 48;
/** Room above a box's frame for its label. */
const BOX_LABEL_ROOM = 18;

export interface Bounds {
  x: number;
  y: number;
  w: number;
  h: number;
}

/** Nodes (hidden members included), boxes at their stored size and notes; edges are not counted. */
export function contentBounds(doc: Document): Bounds | null {
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  const add = (l: number, t: number, r: number, b: number) => {
    if (l < minX) minX = l;
    if (t < minY) minY = t;
    if (r > maxX) maxX = r;
    if (b > maxY) maxY = b;
  };
  for (const n of Object.values(doc.nodes)) add(n.x, n.y, n.x + nodeWidth(n), n.y + nodeHeight(n));
  for (const b of Object.values(doc.boxes ?? {})) add(b.x, b.y - BOX_LABEL_ROOM, b.x + b.w, b.y + b.h);
  for (const t of Object.values(doc.texts ?? {})) {
    const s = t.size ?? 13;
    const lines = t.text.split('\n');
    const longest = Math.max(1, ...lines.map((l) => l.length));
    add(t.x, t.y - s, t.x + longest * s * 0.62, t.y + lines.length * s * 1.35);
  }
  if (minX === Infinity) return null;
  const x = minX - EXPORT_MARGIN;
  const y = minY - EXPORT_MARGIN;
  return { x, y, w: maxX + EXPORT_MARGIN - x, h: maxY + EXPORT_MARGIN - y };
}

/** The document name with each run of white space as one "-"; "diagram" for an empty name. */
export function exportFileBase(name: string): string {
  return name.replace(/\s+/g, '-') || 'diagram';
}
