import type { MindNode } from '@vantrel/document';
import { changedRecords } from '../culling/changedRecords';
import { MIND_GAP_X, mindNodeWidth, type MindLayoutEntry } from './mindLayout';

type MindMap = Record<string, MindNode>;

/** Fields of a topic that never place one: a change in them alone leaves every band and height as it was. */
const UNPLACED: ReadonlySet<string> = new Set(['text', 'state', 'notes']);

function placedAlike(a: MindNode, b: MindNode): boolean {
  for (const k in a) if (!UNPLACED.has(k) && a[k as keyof MindNode] !== b[k as keyof MindNode]) return false;
  for (const k in b) if (!UNPLACED.has(k) && !(k in a)) return false;
  return true;
}

/**
 * `layoutMindmap(next)` worked out from the layout of `prev`, when the two maps hold the same topics in the
 * same order and differ only in texts, decision states or notes; null for any other change. A text sets
 * only its topic's width, which moves the automatic topics beside it sideways and can turn a pinned child
 * to the other side of its parent; bands, heights and colours stay. Each renamed branch is placed again
 * and every other entry is kept as the same object, so a keystroke costs a pass over the map, not a layout.
 */
export function relayoutTexts(prev: MindMap, prevLayout: readonly MindLayoutEntry[], next: MindMap): MindLayoutEntry[] | null {
  const changed = changedRecords(prev, next);
  if (changed === null) return null;
  const edited = new Set<string>();
  for (const id of changed) {
    if (!placedAlike(prev[id], next[id])) return null;
    edited.add(id);
  }
  if (edited.size === 0) return prevLayout.slice();

  // Entries come in placement order, each topic's branch right after it, so a topic's parent is the last
  // entry one level up: its new place is known before its children's.
  const path: MindLayoutEntry[] = [];
  const shifted = new Set<string>();
  return prevLayout.map((e) => {
    const parentId = e.n.parent;
    const renamed = edited.has(e.id);
    let kept = e;
    if (renamed || (parentId !== null && shifted.has(parentId))) {
      const n = next[e.id];
      const w = renamed ? mindNodeWidth(n.text, e.depth) : e.w;
      let { x, side } = e;
      if (e.depth > 0) {
        const parent = path[e.depth - 1];
        if (n.x !== undefined) side = n.x >= parent.x ? 1 : -1;
        else {
          // First-level topics keep their column; deeper automatic ones take their parent's side.
          if (e.depth > 1) side = parent.side;
          x = parent.x + side * (parent.w / 2 + MIND_GAP_X + w / 2);
        }
      }
      const moves = x !== e.x || w !== e.w || side !== e.side;
      if (moves) shifted.add(e.id);
      if (moves || renamed) kept = { ...e, n, w, x, side };
    }
    path[kept.depth] = kept;
    return kept;
  });
}
