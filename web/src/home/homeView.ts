import type { DocSummary, FolderEntry } from '../library/localLibrary';

// What the home page shows, derived from the two library listings. Folder parent links may form cycles
// (folders also arrive from other browsers), so every walk along them carries a visited set.

export const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;

/** How long ago an ISO time was; a future or unreadable time reads as now or long ago, never fails. */
export function timeAgo(time: string, now = Date.now()): string {
  const then = Date.parse(time);
  if (Number.isNaN(then)) return 'long ago';
  const s = (now - then) / 1000;
  const round = (x: number) => Math.floor(x + 0.5);
  if (s < 90) return 'just now';
  if (s < 3600) return `${round(s / 60)} min ago`;
  if (s < 86400) return `${round(s / 3600)} h ago`;
  return `${round(s / 86400)} d ago`;
}

export const PASTE_NAME_MAX = 18;

/** The copied name as the paste button shows it: at most 18 characters, else 17 and "…". */
export function pasteName(name: string): string {
  const chars = [...name];
  return chars.length > PASTE_NAME_MAX ? `${chars.slice(0, PASTE_NAME_MAX - 1).join('')}…` : name;
}

export interface HomeTree {
  byId: Map<string, FolderEntry>;
  children: Map<string | null, FolderEntry[]>;
  /** Documents per shown folder key; null holds the top level, orphans included. */
  docsIn: Map<string | null, DocSummary[]>;
}

/** Indexes the listings once; folders and documents whose folder is gone belong to the top level. */
export function homeTree(docs: DocSummary[], folders: FolderEntry[]): HomeTree {
  const byId = new Map(folders.map((f) => [f.id, f]));
  const home = (id: string | null | undefined) => (id != null && byId.has(id) ? id : null);
  const children = new Map<string | null, FolderEntry[]>();
  for (const f of folders) {
    const parent = f.parentId === f.id ? null : home(f.parentId);
    let list = children.get(parent);
    if (!list) children.set(parent, (list = []));
    list.push(f);
  }
  const docsIn = new Map<string | null, DocSummary[]>();
  for (const d of docs) {
    const at = home(d.folderId);
    let list = docsIn.get(at);
    if (!list) docsIn.set(at, (list = []));
    list.push(d);
  }
  return { byId, children, docsIn };
}

/** The folder to show: the remembered one while it exists, else the top level. */
export const shownFolder = (tree: HomeTree, id: string | null) => (id !== null && tree.byId.has(id) ? id : null);

/** From the top-most folder reached down to `id`, stopping at the top or where a cycle closes. */
export function folderChain(tree: HomeTree, id: string | null): FolderEntry[] {
  const chain: FolderEntry[] = [];
  const seen = new Set<string>();
  let at = id === null ? undefined : tree.byId.get(id);
  while (at && !seen.has(at.id)) {
    seen.add(at.id);
    chain.unshift(at);
    at = at.parentId === null ? undefined : tree.byId.get(at.parentId);
  }
  return chain;
}

export const pathName = (tree: HomeTree, id: string) =>
  folderChain(tree, id)
    .map((f) => f.name)
    .join(' / ');

/** Each folder's documents and those of every folder below it, each folder counted once. */
export function deepCounts(tree: HomeTree): Map<string, number> {
  const counts = new Map<string, number>();
  for (const id of tree.byId.keys()) {
    const seen = new Set<string>([id]);
    const stack = [id];
    let total = 0;
    while (stack.length) {
      const at = stack.pop()!;
      total += tree.docsIn.get(at)?.length ?? 0;
      for (const child of tree.children.get(at) ?? []) {
        if (!seen.has(child.id)) {
          seen.add(child.id);
          stack.push(child.id);
        }
      }
    }
    counts.set(id, total);
  }
  return counts;
}

/** The move drop-down's folders: every folder under its path name, in path order. */
export function moveTargets(tree: HomeTree): { id: string; label: string }[] {
  return [...tree.byId.keys()]
    .map((id) => ({ id, label: pathName(tree, id) }))
    .sort((a, b) => a.label.localeCompare(b.label));
}
