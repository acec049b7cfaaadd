import type { Document } from '@vantrel/document';

// The document store's shared shapes: the selection records, the core state every slice reads, and the
// selection predicates. Slices and helpers import these instead of `useDoc.ts`, which only assembles the
// slices, so the store's modules form no import circle.

export type SelectionKind = 'node' | 'edge' | 'text' | 'box';
export type SelectionRef = { kind: SelectionKind; id: string };
export type MultiSelection = { nodes: string[]; edges: string[]; texts: string[]; boxes: string[] };

/** The open document, the selections and the history, with the actions that replace or step through whole documents. */
export interface CoreSlice {
  doc: Document;
  selection: SelectionRef | null;
  multi: MultiSelection | null;
  /** Undo stack, oldest first. */
  past: Document[];
  /** Redo stack, next first. */
  future: Document[];
  select(ref: SelectionRef | null): void;
  setMulti(multi: MultiSelection | null): void;
  selectAll(): void;
  toggleMulti(kind: SelectionKind, id: string): void;
  snapshot(): void;
  undo(): void;
  redo(): void;
  replaceDoc(doc: Document): void;
  commitDoc(doc: Document): void;
  newDoc(): void;
  newMindmap(): void;
  loadSample(): void;
}

const LIST_OF = { node: 'nodes', edge: 'edges', text: 'texts', box: 'boxes' } as const;

/** The multi-selection's list of one kind of element. */
export const multiList = (multi: MultiSelection, kind: SelectionKind): string[] => multi[LIST_OF[kind]];

export function multiCount(multi: MultiSelection | null): number {
  return multi ? multi.nodes.length + multi.edges.length + multi.texts.length + multi.boxes.length : 0;
}

/** Whether the multi-selection holds the element. */
export function inMulti(multi: MultiSelection | null, kind: SelectionKind, id: string): boolean {
  return multi !== null && multiList(multi, kind).includes(id);
}

/** Whether the single or the multi-selection holds the element; the canvas views' narrow selectors use it. */
export function isSelected(
  s: { selection: SelectionRef | null; multi: MultiSelection | null },
  kind: SelectionKind,
  id: string,
): boolean {
  if (s.selection && s.selection.kind === kind && s.selection.id === id) return true;
  return inMulti(s.multi, kind, id);
}
