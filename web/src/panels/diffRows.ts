import type { Document, DocumentDiff, RecordDiff } from '@vantrel/document';

export type ChangeKind = 'added' | 'removed' | 'changed';

export interface DiffRow {
  id: string;
  change: ChangeKind;
  name: string;
}

export interface DiffSection {
  title: 'COMPONENTS' | 'CONNECTIONS' | 'GROUPS' | 'NOTES';
  rows: DiffRow[];
}

type Namer = (doc: Document, id: string) => string;

const nodeLabel = (doc: Document, id: string) => (Object.hasOwn(doc.nodes, id) ? doc.nodes[id].label : '?');

const NAMES: Record<'nodes' | 'edges' | 'boxes' | 'texts', Namer> = {
  nodes: (doc, id) => (Object.hasOwn(doc.nodes, id) ? doc.nodes[id].label || id : id),
  edges: (doc, id) => {
    if (!Object.hasOwn(doc.edges, id)) return id;
    const e = doc.edges[id];
    return `${nodeLabel(doc, e.from)} → ${nodeLabel(doc, e.to)}`;
  },
  boxes: (doc, id) => doc.boxes?.[id]?.label || 'box',
  texts: (doc, id) => doc.texts?.[id]?.text.slice(0, 28) || 'text',
};

const SECTIONS = [
  ['COMPONENTS', 'nodes'],
  ['CONNECTIONS', 'edges'],
  ['GROUPS', 'boxes'],
  ['NOTES', 'texts'],
] as const;

/**
 * The diff panel's sections in order, each only when it has entries: added, then removed, then
 * changed. Removed elements are named from the base, the others from the open document.
 */
export function diffSections(diff: DocumentDiff, base: Document, current: Document): DiffSection[] {
  const sections: DiffSection[] = [];
  for (const [title, key] of SECTIONS) {
    const d: RecordDiff = diff[key];
    const name = NAMES[key];
    const rows: DiffRow[] = [
      ...d.added.map((id) => ({ id, change: 'added' as const, name: name(current, id) })),
      ...d.removed.map((id) => ({ id, change: 'removed' as const, name: name(base, id) })),
      ...d.changed.map((id) => ({ id, change: 'changed' as const, name: name(current, id) })),
    ];
    if (rows.length) sections.push({ title, rows });
  }
  return sections;
}
