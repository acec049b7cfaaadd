import { mapEntries, ownRecord, type MindNode } from '@vantrel/document';

export type MindMap = Record<string, MindNode>;

/** Children of a topic (optionally leaving one out), by ascending order. */
export function childrenOf(mind: MindMap, parent: string, except?: string): [string, MindNode][] {
  return mapEntries(mind)
    .filter(([id, t]) => t.parent === parent && id !== except)
    .sort((a, b) => a[1].order - b[1].order);
}

/** Order of a new child: just after `after` when it is a child, else after the last child (1 for the first). */
export function newChildOrder(mind: MindMap, parent: string, after?: string): number {
  const siblings = childrenOf(mind, parent);
  const i = after === undefined ? -1 : siblings.findIndex(([id]) => id === after);
  if (i >= 0) {
    const next = siblings[i + 1];
    return next ? (siblings[i][1].order + next[1].order) / 2 : siblings[i][1].order + 1;
  }
  return siblings.length ? siblings[siblings.length - 1][1].order + 1 : 1;
}

/** The topic and every topic below it. Files may hold parent cycles; each topic is visited once. */
export function branchOf(mind: MindMap, id: string): Set<string> {
  const children = new Map<string, string[]>();
  for (const [cid, t] of mapEntries(mind)) {
    if (t.parent === null) continue;
    const list = children.get(t.parent);
    if (list) list.push(cid);
    else children.set(t.parent, [cid]);
  }
  const branch = new Set([id]);
  const todo = [id];
  while (todo.length) {
    for (const c of children.get(todo.pop()!) ?? []) {
      if (!branch.has(c)) {
        branch.add(c);
        todo.push(c);
      }
    }
  }
  return branch;
}

/**
 * Whether `topic` may be re-parented under `parent`: false when walking up from the parent reaches
 * the topic (it would cut its own branch off) or runs into a parent cycle of the file.
 */
export function canAdopt(mind: MindMap, parent: string, topic: string): boolean {
  const seen = new Set<string>();
  let at: string | null = parent;
  while (at !== null && ownRecord(mind, at) !== undefined) {
    if (at === topic || seen.has(at)) return false;
    seen.add(at);
    at = mind[at].parent;
  }
  return true;
}

export type MindAnchor = { anchor: string; before: boolean };

/** Order of a topic moved under a parent, next to the anchor sibling, else after the last child. */
export function movedOrder(mind: MindMap, id: string, parent: string, anchor?: MindAnchor): number {
  const siblings = childrenOf(mind, parent, id);
  const i = anchor ? siblings.findIndex(([sid]) => sid === anchor.anchor) : -1;
  if (anchor && i >= 0) {
    const here = siblings[i][1].order;
    const other = siblings[anchor.before ? i - 1 : i + 1];
    if (other) return (other[1].order + here) / 2;
    return anchor.before ? here - 1 : here + 1;
  }
  return siblings.length ? siblings[siblings.length - 1][1].order + 1 : 1;
}
