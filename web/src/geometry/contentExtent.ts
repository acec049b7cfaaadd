/** The rectangle a diagram's content covers: what Fit frames and what image export crops to. */
import { nodeHeight, nodeWidth, type Placed } from './nodeGeometry';

/** Room above a box's frame for its label. */
const BOX_LABEL_ROOM = 18;
const NOTE_SIZE = 13;

export interface Extent {
  minX: number;
  minY: number;
  maxX: number;
  maxY: number;
}

interface Content {
  nodes: Readonly<Record<string, Placed>>;
  boxes?: Readonly<Record<string, { x: number; y: number; w: number; h: number }>>;
  texts?: Readonly<Record<string, { x: number; y: number; text: string; size?: number }>>;
}

/** A map's records; the store passes a reader that lists a large map faster than `Object.values`. */
export type RecordsOf = <T>(map: Readonly<Record<string, T>>) => readonly T[];

/**
 * Nodes (members of collapsed boxes included), boxes at their stored size with room for the label,
 * and notes by their text; edges and their bends do not count. Null without any of these.
 */
export function contentExtent(doc: Content, values: RecordsOf = Object.values): Extent | null {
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
  for (const n of values(doc.nodes)) add(n.x, n.y, n.x + nodeWidth(n), n.y + nodeHeight(n));
  for (const b of values(doc.boxes ?? {})) add(b.x, b.y - BOX_LABEL_ROOM, b.x + b.w, b.y + b.h);
  for (const t of values(doc.texts ?? {})) {
    const s = t.size ?? NOTE_SIZE;
    const lines = t.text.split('\n');
    const longest = Math.max(1, ...lines.map((l) => l.length));
    add(t.x, t.y - s, t.x + longest * s * 0.62, t.y + lines.length * s * 1.35);
  }
  return minX === Infinity ? null : { minX, minY, maxX, maxY };
}
