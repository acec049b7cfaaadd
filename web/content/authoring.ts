/**
 * Compact authoring form of a template or blog diagram, and its layout into a document whose keys stand in
 * authoring order. Nodes are placed on a grid of columns and rows so designs are written as components and
 * connections, never as hand-placed coordinates.
 */
import type { ObjColor } from '@vantrel/document';
import type { TemplateEntry } from './catalogue';

/** Horizontal and vertical distance between grid cells; a node is 150 × 100, so the gaps are 150 and 80; a label on a straight run along a row sits at a quarter of the gap, so keep those to 9 characters. */
export const COL_PITCH = 300;
export const ROW_PITCH = 180;
export const ORIGIN_X = 20;
export const ORIGIN_Y = 40;

type Color = ObjColor;
type SideCode = 't' | 'r' | 'b' | 'l';

export interface NodeOptions {
  w?: 170 | 190;
  h?: number;
  color?: Color;
  patterns?: string[];
  style?: 'dashed';
  notes?: string;
}

/** [type, label, column, row, runtime, options]; columns and rows may be halves. */
export type NodeSource = [string, string, number, number, string | null, NodeOptions?];

export interface EdgeOptions {
  /** Two letters, source side then target side: "rl" is right to left. */
  sides?: `${SideCode}${SideCode}`;
  style?: 'dashed';
  animated?: true;
  dir?: 'both';
  flowSpeed?: 'fast';
  color?: Color;
  patterns?: string[];
  /** Key of the edge when it is not the next "e<n>". */
  id?: string;
}

/** [from, to, label, options]. */
export type EdgeSource = [string, string, string?, EdgeOptions?];

/** [label, colour, member node keys]: the box is drawn around its members. */
export type BoxSource = [string, Color, string[]];

/** [lines, colour]. */
export type NoteSource = [string[], Color];

export interface DiagramSource {
  name: string;
  purpose: string;
  nodes: Record<string, NodeSource>;
  edges: EdgeSource[];
  boxes?: BoxSource[];
  notes: NoteSource[];
}

export interface TemplateSource extends DiagramSource {
  slug: string;
  title: string;
  description: string;
  blurb: string;
  patterns: [name: string, note: string][];
}

const SIDES: Record<SideCode, string> = { t: 'top', r: 'right', b: 'bottom', l: 'left' };
const BOX_PAD_X = 20;
const BOX_PAD_TOP = 40;
const BOX_PAD_BOTTOM = 20;
const NOTE_GAP = 50;
/** Second note's offset from the first when the first is narrow. */
const NOTE_COLUMN = 2 * COL_PITCH;
/** Width of one character of a 12 px note, generous for the sans-serif stack. */
export const NOTE_CHAR_W = 6.6;

interface Cell {
  col: number;
  row: number;
}

/** Sides for an edge from the grid positions of its ends: along a row or column, else a clean elbow. */
export function defaultSides(a: Cell, b: Cell): [string, string] {
  const dc = b.col - a.col;
  const dr = b.row - a.row;
  const across: [string, string] = dc >= 0 ? ['right', 'left'] : ['left', 'right'];
  const down: [string, string] = dr > 0 ? ['bottom', 'top'] : ['top', 'bottom'];
  if (dr === 0) return across;
  if (Math.abs(dc) < 1) return down;
  if (Math.abs(dc) === 1 || Math.abs(dr) < 1) return across;
  return Math.abs(dr) === 1 ? down : across;
}

const snap10 = (v: number) => Math.round(v / 10) * 10;

/** Lays a source out as a document in authoring key order. */
export function layoutDiagram(src: DiagramSource, head: { id: string; time: string }): Record<string, unknown> {
  const nodes: Record<string, Record<string, unknown>> = {};
  const cells: Record<string, Cell> = {};
  for (const [key, [type, label, col, row, runtime, opt = {}]] of Object.entries(src.nodes)) {
    const w = opt.w ?? 150;
    const node: Record<string, unknown> = {
      type,
      label,
      x: ORIGIN_X + col * COL_PITCH - (w - 150) / 2,
      y: ORIGIN_Y + row * ROW_PITCH,
    };
    if (opt.w) node.w = opt.w;
    if (opt.h) node.h = opt.h;
    if (runtime !== null) node.runtime = runtime;
    if (opt.color) node.color = opt.color;
    if (opt.patterns) node.patterns = opt.patterns;
    if (opt.style) node.style = opt.style;
    if (opt.notes) node.notes = opt.notes;
    nodes[key] = node;
    cells[key] = { col, row };
  }

  const edges: Record<string, Record<string, unknown>> = {};
  src.edges.forEach(([from, to, label, opt = {}], i) => {
    if (!cells[from] || !cells[to]) throw new Error(`${head.id}: edge ${from} → ${to} names a missing node`);
    const [fromSide, toSide] = opt.sides
      ? [SIDES[opt.sides[0] as SideCode], SIDES[opt.sides[1] as SideCode]]
      : defaultSides(cells[from], cells[to]);
    const edge: Record<string, unknown> = { from, to, fromSide, toSide };
    if (label) edge.label = label;
    if (opt.style) edge.style = opt.style;
    if (opt.animated) edge.animated = true;
    if (opt.dir) edge.dir = opt.dir;
    if (opt.flowSpeed) edge.flowSpeed = opt.flowSpeed;
    if (opt.color) edge.color = opt.color;
    if (opt.patterns) edge.patterns = opt.patterns;
    edges[opt.id ?? `e${i + 1}`] = edge;
  });

  const rect = (n: Record<string, unknown>) => ({
    x: n.x as number,
    y: n.y as number,
    w: (n.w as number | undefined) ?? 150,
    h: (n.h as number | undefined) ?? 100,
  });
  let bottom = -Infinity;
  let left = Infinity;
  let right = -Infinity;
  for (const n of Object.values(nodes)) {
    const r = rect(n);
    bottom = Math.max(bottom, r.y + r.h);
    left = Math.min(left, r.x);
    right = Math.max(right, r.x + r.w);
  }

  const boxes: Record<string, Record<string, unknown>> = {};
  (src.boxes ?? []).forEach(([label, color, members], i) => {
    const rs = members.map((k) => {
      if (!nodes[k]) throw new Error(`${head.id}: box ${label} names a missing node ${k}`);
      return rect(nodes[k]);
    });
    const x = Math.min(...rs.map((r) => r.x)) - BOX_PAD_X;
    const y = Math.min(...rs.map((r) => r.y)) - BOX_PAD_TOP;
    const w = Math.max(...rs.map((r) => r.x + r.w)) + BOX_PAD_X - x;
    const h = Math.max(...rs.map((r) => r.y + r.h)) + BOX_PAD_BOTTOM - y;
    bottom = Math.max(bottom, y + h);
    right = Math.max(right, x + w);
    boxes[`b${i + 1}`] = { x, y, w, h, label, color, opacity: head.id.startsWith('blog-') ? 0.04 : i % 2 ? 0.03 : 0.04 };
  });

  // Notes go under the drawing, side by side while they fit within its width, else one under the other.
  const texts: Record<string, Record<string, unknown>> = {};
  let noteX = Math.max(0, left);
  let noteY = snap10(bottom + NOTE_GAP);
  src.notes.forEach(([lines, color], i) => {
    const width = Math.max(...lines.map((l) => [...l].length)) * NOTE_CHAR_W;
    if (i > 0 && noteX + width > right) {
      noteX = Math.max(0, left);
      noteY = snap10(noteY + src.notes[i - 1][0].length * 16 + 24);
    }
    texts[`t${i + 1}`] = { x: noteX, y: noteY, text: lines.join('\n'), color, size: 12 };
    noteX += Math.max(NOTE_COLUMN, snap10(width + 60));
  });

  const doc: Record<string, unknown> = {
    docVersion: 1,
    id: head.id,
    name: src.name,
    purpose: src.purpose,
    nodes,
    edges,
  };
  if (src.boxes?.length) doc.boxes = boxes;
  doc.texts = texts;
  doc.meta = { createdAt: head.time, modifiedAt: head.time };
  return doc;
}

/** The catalogue entry of a template whose document has been laid out. */
export function manifestEntry(src: TemplateSource, category: string): TemplateEntry {
  return {
    slug: src.slug,
    title: src.title,
    category,
    description: src.description,
    blurb: src.blurb,
    patterns: src.patterns.map(([name, note]) => ({ name, note })),
    nodes: Object.keys(src.nodes).length,
    edges: src.edges.length,
  };
}

/** The layout of every template and catalogue file: indent 2, non-ASCII as is, no final line feed. */
export function authoringJson(value: unknown): string {
  return JSON.stringify(value, null, 2);
}
