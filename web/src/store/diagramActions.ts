import {
  BoxSchema, EdgeSchema, elementIdsFor, mapSize, NodeSchema, TextSchema,
  type Box, type Edge, type Node, type Side, type Text,
} from '@vantrel/document';
import { trackOnce } from '../shared/usage';
import { boxMembers } from './boxMembers';
import { multiList } from './docTypes';
import { allFinite, docWriter, keepValid, storable, withRecord } from './docEdit';
import { applyPatch, type DocSliceCreator, putRecord, recordOf, removeRecords, withMap } from './docHistory';
import { reversedEdge } from './edgeTransforms';
import { withoutElements } from './elementRemoval';
import { movedBySelection } from './selectionMove';

/** Actions on the diagram's nodes, edges, notes and boxes, and on the multi-selection. */
export interface DiagramActions {
  addNode(type: string, label: string, x: number, y: number): string;
  moveNode(id: string, x: number, y: number): void;
  duplicateNode(id: string): void;
  renameNode(id: string, label: string): void;
  patchNode(id: string, patch: Partial<Node>): void;
  /** The target's anchor fraction comes before the source's. */
  addEdge(from: string, fromSide: Side, to: string, toSide: Side, toPos?: number, fromPos?: number): void;
  setEdgeLabel(id: string, text: string): void;
  reverseEdge(id: string): void;
  patchEdge(id: string, patch: Partial<Edge>): void;
  addText(x: number, y: number): string;
  setText(id: string, text: string): void;
  moveText(id: string, x: number, y: number): void;
  patchText(id: string, patch: Partial<Text>): void;
  addBox(x: number, y: number): string;
  moveBox(id: string, x: number, y: number): void;
  resizeBox(id: string, w: number, h: number): void;
  setBoxLabel(id: string, text: string): void;
  patchBox(id: string, patch: Partial<Box>): void;
  collapseBox(id: string): void;
  expandBox(id: string): void;
  moveSelectedBy(dx: number, dy: number): void;
  removeSelection(): void;
}

const BOX_MIN_W = 180;
const BOX_MIN_H = 130;
const DUPLICATE_OFFSET = 32;

const isBlank = (text: string) => text.trim() === '';

export const diagramSlice: DocSliceCreator<DiagramActions> = (set, get) => {
  const write = docWriter(set, get);
  const doc = () => get().doc;

  // Validated patches: a value outside the record's limits leaves the record as it was.
  const patchNode = (id: string, patch: Partial<Node>) =>
    write(withRecord(doc(), 'nodes', id, (n) => keepValid(NodeSchema, applyPatch(n, patch), n)));
  const patchEdge = (id: string, patch: Partial<Edge>) =>
    write(withRecord(doc(), 'edges', id, (e) => keepValid(EdgeSchema, applyPatch(e, patch), e)));
  const patchText = (id: string, patch: Partial<Text>) =>
    write(withRecord(doc(), 'texts', id, (t) => keepValid(TextSchema, applyPatch(t, patch), t)));
  const patchBox = (id: string, patch: Partial<Box>) =>
    write(withRecord(doc(), 'boxes', id, (b) => keepValid(BoxSchema, applyPatch(b, patch), b)));
  const place = (key: 'nodes' | 'texts' | 'boxes', id: string, x: number, y: number) => {
    if (!allFinite(x, y)) return;
    write(withRecord(doc(), key, id, (r) => ({ ...r, x, y })), { stamp: false });
  };

  return {
    addNode(type, label, x, y) {
      const id = elementIdsFor(doc())();
      const node: Node = { type, label, x, y };
      if (!storable(NodeSchema, node)) return id;
      get().snapshot();
      write({ ...doc(), nodes: putRecord(doc().nodes, id, node) }, { state: { selection: { kind: 'node', id } } });
      const { nodes, id: docId } = doc();
      if (mapSize(nodes) === 3) trackOnce('diagram_started', undefined, docId);
      return id;
    },

    moveNode: (id, x, y) => place('nodes', id, x, y),

    duplicateNode(id) {
      const node = recordOf(doc().nodes, id);
      if (!node) return;
      get().snapshot();
      const copyId = elementIdsFor(doc())();
      const copy = { ...node, x: node.x + DUPLICATE_OFFSET, y: node.y + DUPLICATE_OFFSET };
      write({ ...doc(), nodes: putRecord(doc().nodes, copyId, copy) }, { state: { selection: { kind: 'node', id: copyId } } });
    },

    renameNode(id, label) {
      if (!isBlank(label)) patchNode(id, { label });
    },

    patchNode,

    addEdge(from, fromSide, to, toSide, toPos, fromPos) {
      if (from === to) return;
      const edge: Edge = { from, fromSide, to, toSide };
      if (toPos !== undefined) edge.toPos = toPos;
      if (fromPos !== undefined) edge.fromPos = fromPos;
      if (!storable(EdgeSchema, edge)) return;
      get().snapshot();
      const id = elementIdsFor(doc())();
      write({ ...doc(), edges: putRecord(doc().edges, id, edge) }, { state: { selection: { kind: 'edge', id } } });
    },

    setEdgeLabel: (id, text) => patchEdge(id, { label: isBlank(text) ? undefined : text }),

    reverseEdge(id) {
      if (!recordOf(doc().edges, id)) return;
      get().snapshot();
      write(withRecord(doc(), 'edges', id, reversedEdge));
    },

    patchEdge,

    addText(x, y) {
      const id = elementIdsFor(doc())();
      if (!allFinite(x, y)) return id;
      get().snapshot();
      write({ ...doc(), texts: putRecord(doc().texts, id, { x, y, text: '' }) }, { state: { selection: { kind: 'text', id } } });
      return id;
    },

    setText(id, text) {
      const d = doc();
      if (!recordOf(d.texts, id)) return;
      if (isBlank(text)) write(withMap(d, 'texts', removeRecords(d.texts!, [id])), { state: { selection: null } });
      else patchText(id, { text });
    },

    moveText: (id, x, y) => place('texts', id, x, y),
    patchText,

    addBox(x, y) {
      const id = elementIdsFor(doc())();
      if (!allFinite(x, y)) return id;
      get().snapshot();
      const box: Box = { x, y, w: 480, h: 300, label: 'Group', color: 'blue' };
      write({ ...doc(), boxes: putRecord(doc().boxes, id, box) }, { state: { selection: { kind: 'box', id } } });
      return id;
    },

    moveBox: (id, x, y) => place('boxes', id, x, y),

    resizeBox(id, w, h) {
      if (!allFinite(w, h)) return;
      const size = { w: Math.max(w, BOX_MIN_W), h: Math.max(h, BOX_MIN_H) };
      write(withRecord(doc(), 'boxes', id, (b) => ({ ...b, ...size })), { stamp: false });
    },

    setBoxLabel: (id, text) => patchBox(id, { label: isBlank(text) ? undefined : text }),
    patchBox,

    collapseBox(id) {
      const d = doc();
      const box = recordOf(d.boxes, id);
      if (!box || box.collapsed) return;
      const members = boxMembers(box, d.nodes);
      get().snapshot();
      write(withRecord(doc(), 'boxes', id, (b) => applyPatch(b, { collapsed: true, members })),
        { state: { selection: { kind: 'box', id } } });
    },

    expandBox(id) {
      if (!recordOf(doc().boxes, id)?.collapsed) return;
      get().snapshot();
      write(withRecord(doc(), 'boxes', id, (b) => applyPatch(b, { collapsed: undefined, members: undefined })));
    },

    moveSelectedBy(dx, dy) {
      const { multi } = get();
      if (!multi || (dx === 0 && dy === 0) || !allFinite(dx, dy)) return;
      write(movedBySelection(doc(), multi, dx, dy), { stamp: false });
    },

    removeSelection() {
      const { multi, selection } = get();
      if (multi) {
        get().snapshot();
        write(withoutElements(doc(), multi), { always: true, state: { selection: null, multi: null } });
        return;
      }
      if (!selection) return;
      get().snapshot();
      const ids = { nodes: [] as string[], edges: [] as string[], texts: [] as string[], boxes: [] as string[] };
      multiList(ids, selection.kind).push(selection.id);
      write(withoutElements(doc(), ids), { always: true, state: { selection: null } });
    },
  };
};
