import { mapKeys, newDocId, newElementId, sampleCheckout, type Document } from '@vantrel/document';
import { type DocSliceCreator, nowIso, pushFuture, pushPast, sameValue } from './docHistory';
import { type CoreSlice, type MultiSelection, multiCount, multiList } from './docTypes';

export function blankDocument(): Document {
  const now = nowIso();
  return { docVersion: 1, id: newDocId(), name: 'untitled architecture', nodes: {}, edges: {}, meta: { createdAt: now, modifiedAt: now } };
}

export function blankMindmap(): Document {
  const now = nowIso();
  return {
    docVersion: 1,
    id: newDocId(),
    name: 'untitled mindmap',
    kind: 'mindmap',
    nodes: {},
    edges: {},
    mind: { [newElementId()]: { text: 'Central topic', parent: null, order: 0 } },
    meta: { createdAt: now, modifiedAt: now },
  };
}

export const coreSlice: DocSliceCreator<CoreSlice> = (set, get) => {
  // Installs another document with a fresh history. Ids coincide across documents (the sample's
  // "n1"), so a multi-selection survives only when the document keeps its id.
  const install = (doc: Document) => {
    const s = get();
    set({ doc, past: [], future: [], selection: null, multi: doc.id === s.doc.id ? s.multi : null });
  };

  return {
    doc: sampleCheckout(),
    selection: null,
    multi: null,
    past: [],
    future: [],

    select(ref) {
      const { selection, multi } = get();
      if (multi === null && (selection === ref || (selection && ref && selection.kind === ref.kind && selection.id === ref.id))) return;
      set({ selection: ref, multi: null });
    },

    setMulti(multi) {
      const next = multiCount(multi) > 0 ? multi : null;
      const s = get();
      if (sameValue(next, s.multi) && s.selection === null) return;
      set({ multi: next, selection: null });
    },

    selectAll() {
      const { doc } = get();
      get().setMulti({
        nodes: [...mapKeys(doc.nodes)],
        edges: [...mapKeys(doc.edges)],
        texts: [...mapKeys(doc.texts ?? {})],
        boxes: [...mapKeys(doc.boxes ?? {})],
      });
    },

    toggleMulti(kind, id) {
      const { multi, selection } = get();
      const next: MultiSelection = multi
        ? { nodes: [...multi.nodes], edges: [...multi.edges], texts: [...multi.texts], boxes: [...multi.boxes] }
        : { nodes: [], edges: [], texts: [], boxes: [] };
      if (!multi && selection) {
        const list = multiList(next, selection.kind);
        if (!list.includes(selection.id)) list.push(selection.id);
      }
      const list = multiList(next, kind);
      const at = list.indexOf(id);
      if (at >= 0) list.splice(at, 1);
      else list.push(id);
      get().setMulti(next);
    },

    snapshot() {
      const { doc, past } = get();
      set({ past: pushPast(past, doc), future: [] });
    },

    undo() {
      const { doc, past, future } = get();
      if (past.length === 0) return;
      set({ doc: past[past.length - 1], past: past.slice(0, -1), future: pushFuture(future, doc), selection: null });
    },

    redo() {
      const { doc, past, future } = get();
      if (future.length === 0) return;
      set({ doc: future[0], future: future.slice(1), past: pushPast(past, doc), selection: null });
    },

    replaceDoc: install,

    commitDoc(doc) {
      const s = get();
      set({ doc, past: pushPast(s.past, s.doc), future: [], selection: null });
    },

    newDoc: () => install(blankDocument()),
    newMindmap: () => install(blankMindmap()),
    loadSample: () => install({ ...sampleCheckout(), id: newDocId() }),
  };
};
