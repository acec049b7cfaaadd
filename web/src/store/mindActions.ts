import { mapEntries, elementIdsFor, MindNodeSchema, type Document, type MindNode } from '@vantrel/document';
import { docWriter, keepValid, withRecord } from './docEdit';
import { applyPatch, type DocSliceCreator, putRecord, putRecords, recordOf, removeRecords, sameValue, withMap } from './docHistory';
import { branchOf, canAdopt, type MindAnchor, movedOrder, newChildOrder } from './mindTree';

export type { MindAnchor } from './mindTree';

/** Mindmap topic actions; the mindmap canvas takes their undo points. */
export interface MindActions {
  /** Returns the new topic's id, which names nothing when the parent does not exist. */
  addMindNode(parentId: string, afterId?: string): string;
  renameMindNode(id: string, text: string): void;
  /** Removes the topic and its branch; the root stays. */
  deleteMindNode(id: string): void;
  moveMindNode(id: string, parentId: string, anchor?: MindAnchor, side?: 'left' | 'right'): void;
  patchMindNode(id: string, patch: Partial<MindNode>): void;
  setMindPositions(positions: { id: string; x: number; y: number }[]): void;
  clearMindPositions(): void;
}

export const mindSlice: DocSliceCreator<MindActions> = (set, get) => {
  const write = docWriter(set, get);
  const doc = () => get().doc;
  const withMind = (d: Document, mind: Record<string, MindNode>) => withMap(d, 'mind', mind);

  return {
    addMindNode(parentId, afterId) {
      const d = doc();
      const id = elementIdsFor(d)();
      const parent = recordOf(d.mind, parentId);
      if (!parent) return id;
      const topic: MindNode = { text: '', parent: parentId, order: newChildOrder(d.mind!, parentId, afterId) };
      let mind = putRecord(d.mind, id, topic);
      // A collapsed parent opens so that the new topic shows.
      if (parent.collapsed) mind = putRecord(mind, parentId, applyPatch(parent, { collapsed: undefined }));
      write(withMind(d, mind));
      return id;
    },

    renameMindNode: (id, text) => write(withRecord(doc(), 'mind', id, (t) => ({ ...t, text }))),

    deleteMindNode(id) {
      const d = doc();
      const topic = recordOf(d.mind, id);
      if (!topic || topic.parent === null) return;
      write(withMind(d, removeRecords(d.mind!, branchOf(d.mind!, id))));
    },

    moveMindNode(id, parentId, anchor, side) {
      const d = doc();
      const mind = d.mind;
      const topic = recordOf(mind, id);
      const parent = recordOf(mind, parentId);
      if (!topic || !parent || topic.parent === null || parentId === id || !canAdopt(mind!, parentId, id)) return;
      const moved: MindNode = { ...topic, parent: parentId, order: movedOrder(mind!, id, parentId, anchor) };
      if (side && parent.parent === null) moved.side = side;
      if (!sameValue(moved, topic)) write(withMind(d, putRecord(mind, id, moved)));
    },

    patchMindNode: (id, patch) =>
      write(withRecord(doc(), 'mind', id, (t) => keepValid(MindNodeSchema, applyPatch(t, patch), t))),

    setMindPositions(positions) {
      const d = doc();
      if (!d.mind) return;
      const placed: [string, MindNode][] = [];
      for (const { id, x, y } of positions) {
        const topic = recordOf(d.mind, id);
        if (!topic || !Number.isFinite(x) || !Number.isFinite(y)) continue;
        // Math.round takes halves upward (-10.5 gives -10).
        const at = { ...topic, x: Math.round(x), y: Math.round(y) };
        if (!sameValue(at, topic)) placed.push([id, at]);
      }
      if (placed.length > 0) write(withMind(d, putRecords(d.mind, placed)));
    },

    clearMindPositions() {
      const d = doc();
      if (!d.mind) return;
      const placed = mapEntries(d.mind).filter(([, t]) => 'x' in t || 'y' in t);
      if (placed.length === 0) return;
      write(withMind(d, putRecords(d.mind, placed.map(([id, t]) => [id, applyPatch(t, { x: undefined, y: undefined })]))));
    },
  };
};
