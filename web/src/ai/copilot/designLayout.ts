import { newDocId, newElementId, type Box, type Document, type Edge, type Node } from '@vantrel/document';
import { NODE_H, NODE_W } from '../../geometry';
import type { DesignIr } from './copilotSchemas';
import { iconResolver } from './resolveIconType';

export const COLUMN_PITCH = NODE_W + 140;
export const ROW_PITCH = NODE_H + 70;
export const LAYOUT_ORIGIN = { x: 80, y: 80 };
export const DEEPEST_LEVEL = 12;
const MAX_PATTERNS = 8;

export interface Point {
  x: number;
  y: number;
}

/**
 * Model id → the position of the design node that owns it (the later one when the model repeats an id),
 * the form the model's edges address.
 */
function ownerIndex(ir: DesignIr): Map<string, number> {
  const owner = new Map<string, number>();
  ir.nodes.forEach((n, i) => owner.set(n.id, i));
  return owner;
}

/**
 * Left-to-right layered layout: sources at level 0, each node one level right of a predecessor that
 * reached it, columns centred on the tallest. Answers one position per design node, in design order, so a
 * node whose id the model repeated still gets a place of its own.
 */
export function layoutLayers(ir: DesignIr): Point[] {
  const count = ir.nodes.length;
  const owner = ownerIndex(ir);
  const successors: number[][] = Array.from({ length: count }, () => []);
  const incoming = new Array<number>(count).fill(0);
  for (const e of ir.edges) {
    const from = owner.get(e.from);
    const to = owner.get(e.to);
    if (from === undefined || to === undefined || from === to) continue;
    successors[from].push(to);
    incoming[to]++;
  }

  const level = new Array<number>(count).fill(-1);
  const seen = new Array<boolean>(count).fill(false);
  const queue: number[] = [];
  for (let i = 0; i < count; i++) {
    if (incoming[i] === 0) {
      level[i] = 0;
      seen[i] = true;
      queue.push(i);
    }
  }
  for (let head = 0; head < queue.length; head++) {
    const at = queue[head];
    const candidate = Math.min(level[at] + 1, DEEPEST_LEVEL);
    for (const next of successors[at]) {
      if (level[next] < candidate) level[next] = candidate;
      if (!seen[next]) {
        seen[next] = true;
        queue.push(next);
      }
    }
  }
  // Nodes reachable only through a cycle that no source feeds.
  for (let i = 0; i < count; i++) if (level[i] < 0) level[i] = 1;

  const columnSize = new Array<number>(DEEPEST_LEVEL + 1).fill(0);
  for (const l of level) columnSize[l]++;
  const tallest = Math.max(0, ...columnSize);
  const rowInColumn = new Array<number>(DEEPEST_LEVEL + 1).fill(0);
  return level.map((l) => ({
    x: LAYOUT_ORIGIN.x + COLUMN_PITCH * l,
    y: LAYOUT_ORIGIN.y + (tallest - columnSize[l]) * (ROW_PITCH / 2) + ROW_PITCH * rowInColumn[l]++,
  }));
}

const firstPatterns = (list: string[] | undefined) => (list && list.length > 0 ? { patterns: list.slice(0, MAX_PATTERNS) } : {});

/** A new architecture document drawn from a design: fresh ids everywhere, groups of two or more as boxes. */
export function designToDocument(ir: DesignIr, purpose: string): Document {
  const places = layoutLayers(ir);
  const resolveIconType = iconResolver();
  const now = new Date().toISOString();

  const nodes: Record<string, Node> = {};
  const idOf = new Map<string, string>();
  ir.nodes.forEach((n, i) => {
    const id = newElementId();
    idOf.set(n.id, id);
    const at = places[i] ?? LAYOUT_ORIGIN;
    nodes[id] = { type: resolveIconType(n.type, n.label), label: n.label, x: at.x, y: at.y, ...firstPatterns(n.patterns) };
  });

  const edges: Record<string, Edge> = {};
  for (const e of ir.edges) {
    const from = idOf.get(e.from);
    const to = idOf.get(e.to);
    if (from === undefined || to === undefined || from === to) continue;
    edges[newElementId()] = {
      from,
      to,
      fromSide: 'right',
      toSide: 'left',
      ...(e.label ? { label: e.label } : {}),
      ...(e.kind === 'async' ? { style: 'dashed' as const } : {}),
      ...firstPatterns(e.patterns),
    };
  }

  const boxes: Record<string, Box> = {};
  for (const g of ir.groups ?? []) {
    const members = places.filter((_, i) => ir.nodes[i].group === g.id);
    if (members.length < 2) continue;
    const xs = members.map((p) => p.x);
    const ys = members.map((p) => p.y);
    const left = Math.min(...xs);
    const top = Math.min(...ys);
    boxes[newElementId()] = {
      x: left - 36,
      y: top - 52,
      w: Math.max(...xs) + NODE_W - left + 72,
      h: Math.max(...ys) + NODE_H - top + 88,
      label: g.label,
    };
  }

  return {
    docVersion: 1,
    id: newDocId(),
    name: ir.title,
    purpose,
    nodes,
    edges,
    ...(Object.keys(boxes).length > 0 ? { boxes } : {}),
    meta: { createdAt: now, modifiedAt: now },
  };
}
