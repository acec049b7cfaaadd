import { mapKeys, type MindNode, type ObjColor } from '@vantrel/document';

export const MIND_NODE_H = 36;
export const MIND_GAP_Y = 16;
export const MIND_GAP_X = 70;
/** Branch colours given to the central topic's children in turn. */
export const MIND_COLORS: readonly ObjColor[] = ['blue', 'green', 'amber', 'purple', 'red', 'gray'];

const BAND_MIN = MIND_NODE_H + MIND_GAP_Y;

type MindMap = Record<string, MindNode>;

export interface MindLayoutEntry {
  id: string;
  n: MindNode;
  /** Centre in canvas units. */
  x: number;
  y: number;
  w: number;
  depth: number;
  side: 1 | -1;
  color: ObjColor;
  /** Children shown or not. */
  childCount: number;
  /** All descendants when collapsed, else 0. */
  hiddenKids: number;
}

const WIDTH_RULES = [
  { extra: 48, min: 150 },
  { extra: 34, min: 96 },
  { extra: 22, min: 54 },
];

export function mindNodeWidth(text: string, depth: number): number {
  const { extra, min } = WIDTH_RULES[Math.min(depth, 2)];
  const c = text.length === 0 ? 1 : text.length;
  return Math.min(320, Math.max(min, c * 7.3 + extra));
}

/** Where a branch meets the topic: the underline of a leaf-style topic, else its centre. */
export function mindAnchorY(e: Pick<MindLayoutEntry, 'y' | 'depth'>): number {
  return e.depth >= 2 ? e.y + 8 : e.y;
}

/**
 * Children of every topic by ascending order (equal orders keep the map's order), built in one pass.
 * Only own keys are read, so a topic id such as "__proto__" is an ordinary id.
 */
export function childIndex(mind: MindMap): Map<string, string[]> {
  const index = new Map<string, string[]>();
  for (const id of mapKeys(mind)) {
    const parent = mind[id].parent;
    if (parent === null) continue;
    const list = index.get(parent);
    if (list) list.push(id);
    else index.set(parent, [id]);
  }
  for (const list of index.values()) list.sort((a, b) => mind[a].order - mind[b].order);
  return index;
}

/** Walks below `id` once per topic, however the file's parents loop. */
function walkBelow(index: Map<string, string[]>, id: string, visit: (id: string) => void): void {
  const seen = new Set([id]);
  const todo = [id];
  while (todo.length) {
    for (const c of index.get(todo.pop()!) ?? []) {
      if (seen.has(c)) continue;
      seen.add(c);
      visit(c);
      todo.push(c);
    }
  }
}

export function countDescendants(mind: MindMap, id: string, index = childIndex(mind)): number {
  let n = 0;
  walkBelow(index, id, () => n++);
  return n;
}

export function subtreeIds(mind: MindMap, id: string, index = childIndex(mind)): Set<string> {
  const ids = new Set([id]);
  walkBelow(index, id, (c) => ids.add(c));
  return ids;
}

const isPinned = (n: MindNode) => n.x !== undefined;

/** The two-sided tidy tree of a mindmap, in placement order. */
export function layoutMindmap(mind: MindMap): MindLayoutEntry[] {
  const ids = mapKeys(mind);
  const rootId = ids.find((id) => mind[id].parent === null);
  if (rootId === undefined) return [];

  const index = childIndex(mind);
  const kids = (id: string) => index.get(id) ?? [];
  const out: MindLayoutEntry[] = [];
  // Guards the walk against parent cycles in a file: each topic is laid out once.
  const placed = new Set<string>();

  const bands = new Map<string, number>();
  const band = (id: string, path: Set<string> = new Set()): number => {
    const known = bands.get(id);
    if (known !== undefined) return known;
    path.add(id);
    const n = mind[id];
    let sum = 0;
    for (const c of kids(id)) {
      if (path.has(c)) continue;
      const h = band(c, path);
      if (!n.collapsed && !isPinned(mind[c])) sum += h;
    }
    path.delete(id);
    const h = Math.max(BAND_MIN, sum);
    bands.set(id, h);
    return h;
  };

  const entry = (id: string, x: number, y: number, depth: number, side: 1 | -1, color: ObjColor): MindLayoutEntry => {
    const n = mind[id];
    const childCount = kids(id).length;
    const e: MindLayoutEntry = {
      id,
      n,
      x,
      y,
      w: mindNodeWidth(n.text, depth),
      depth,
      side,
      color,
      childCount,
      hiddenKids: n.collapsed && childCount > 0 ? countDescendants(mind, id, index) : 0,
    };
    out.push(e);
    placed.add(id);
    return e;
  };

  const place = (id: string, dx: number, dy: number, depth: number, side: 1 | -1, color: ObjColor) => {
    if (placed.has(id)) return;
    const n = mind[id];
    const e = entry(id, n.x ?? dx, n.y ?? dy, depth, side, color);
    if (n.collapsed) return;
    const children = kids(id).filter((c) => !placed.has(c));
    const auto = children.filter((c) => !isPinned(mind[c]));
    let top = e.y - auto.reduce((s, c) => s + band(c), 0) / 2;
    for (const c of children) {
      const cn = mind[c];
      const cColor = cn.color ?? e.color;
      if (isPinned(cn)) {
        place(c, cn.x!, cn.y ?? e.y, depth + 1, cn.x! >= e.x ? 1 : -1, cColor);
        continue;
      }
      const h = band(c);
      const cw = mindNodeWidth(cn.text, depth + 1);
      place(c, e.x + side * (e.w / 2 + MIND_GAP_X + cw / 2), top + h / 2, depth + 1, side, cColor);
      top += h;
    }
  };

  const root = mind[rootId];
  const rootEntry = entry(rootId, root.x ?? 0, root.y ?? 0, 0, 1, 'blue');
  if (root.collapsed) return out;

  const right: string[] = [];
  const left: string[] = [];
  let R = 0;
  let L = 0;
  let assigned = 0;
  for (const c of kids(rootId)) {
    const cn = mind[c];
    if (isPinned(cn)) {
      const color = cn.color ?? MIND_COLORS[assigned % MIND_COLORS.length];
      place(c, cn.x!, cn.y ?? rootEntry.y, 1, cn.x! >= rootEntry.x ? 1 : -1, color);
      continue;
    }
    const toRight = cn.side ? cn.side === 'right' : R <= L;
    if (toRight) {
      right.push(c);
      R += band(c);
    } else {
      left.push(c);
      L += band(c);
    }
    assigned++;
  }

  let colour = 0;
  const column = (list: string[], total: number, side: 1 | -1) => {
    let top = rootEntry.y - total / 2;
    for (const c of list) {
      const cn = mind[c];
      const h = band(c);
      const cw = mindNodeWidth(cn.text, 1);
      const color = cn.color ?? MIND_COLORS[colour % MIND_COLORS.length];
      colour++;
      place(c, rootEntry.x + side * (rootEntry.w / 2 + MIND_GAP_X + cw / 2), top + h / 2, 1, side, color);
      top += h;
    }
  };
  column(right, R, 1);
  column(left, L, -1);
  return out;
}
