import type { Edge, Node, Side } from '@vantrel/document';
import {
  anchorFraction, bendAt, edgeBends, insertBend, MAX_BENDS, nearestSide,
  NODE_H_RANGE, NODE_W_RANGE, snapToGrid, type Placed, type Point,
} from '../geometry';
import type { DiagramActions } from './diagramActions';
import { allFinite } from './docEdit';
import { type DocSliceCreator, recordOf } from './docHistory';
import type { CoreSlice } from './docTypes';
import { withoutNodeDefaults } from './nodeDefaults';

/** The drawn ends of an edge: a node, or a collapsed box's card standing in for a hidden one. */
export interface DrawnEnds {
  from: Placed;
  fromSide: string;
  to: Placed;
  toSide: string;
}

/**
 * The edits that canvas gestures and the node form finish with: node size and opacity, edge bends,
 * new connections and re-attached edge ends. They build on the diagram actions' validated patches.
 */
export interface LayoutActions {
  /** Clamps each given dimension into the node's resize limits; records no undo point. */
  resizeNode(id: string, size: { w?: number; h?: number }): void;
  /** Records no undo point: a slider's gesture records its own. */
  setNodeOpacity(id: string, opacity: number): void;
  /**
   * A press point on a selected edge: the index of the bend within grab range, else inserts one on
   * the nearest straight segment (one undo point) and answers its index; null when neither happens.
   */
  grabOrInsertBend(id: string, ends: DrawnEnds, p: Point): { index: number; inserted: boolean } | null;
  /** Moves one bend to the snapped point; `firstStep` records the drag's undo point. Answers whether it moved. */
  moveBend(id: string, index: number, p: Point, firstStep: boolean): boolean;
  /** Removes one bend, one undo step; the last one going leaves the edge to its automatic route. */
  removeBend(id: string, index: number): void;
  /** Ends a new connection on node `to`, on its side nearest to the point `toward`. */
  connect(from: string, fromSide: Side, fromPos: number | undefined, to: string, toward: Point): void;
  /** Re-attaches one end of an edge to node `to` (one undo step); never onto the node at its other end. */
  reattachEdge(id: string, end: 'from' | 'to', to: string, toward: Point): void;
}

const clamp = (v: number, { min, max }: { min: number; max: number }) => Math.min(max, Math.max(min, v));

export const layoutSlice: DocSliceCreator<LayoutActions, CoreSlice & DiagramActions> = (_set, get) => {
  // The one place node records are patched with a default stored as absent.
  const patchNode = (id: string, patch: Partial<Node>) => get().patchNode(id, withoutNodeDefaults(patch));
  // Bends are written as `points`; a lone `via` becomes a one-element list on the first edit.
  const patchBends = (id: string, points: Point[] | undefined) => get().patchEdge(id, { points, via: undefined });
  const edge = (id: string): Edge | undefined => recordOf(get().doc.edges, id);

  return {
    resizeNode(id, { w, h }) {
      // Clamping would turn ±Infinity into a limit: a non-finite size is refused instead.
      if (!allFinite(w ?? 0, h ?? 0)) return;
      const size: Partial<Node> = {};
      if (w !== undefined) size.w = clamp(w, NODE_W_RANGE);
      if (h !== undefined) size.h = clamp(h, NODE_H_RANGE);
      patchNode(id, size);
    },

    setNodeOpacity: (id, opacity) => patchNode(id, { opacity }),

    grabOrInsertBend(id, ends, p) {
      const e = edge(id);
      if (!e || !allFinite(p.x, p.y)) return null;
      const bends = edgeBends(e);
      const hit = bendAt(bends, p);
      if (hit >= 0) return { index: hit, inserted: false };
      // A thirteenth bend would make the document fail its schema.
      if (bends.length >= MAX_BENDS) return null;
      const ins = insertBend(ends.from, ends.fromSide, e.fromPos, ends.to, ends.toSide, e.toPos, bends, p);
      get().snapshot();
      patchBends(id, ins.points);
      return { index: ins.index, inserted: true };
    },

    moveBend(id, index, p, firstStep) {
      const e = edge(id);
      if (!e || !allFinite(p.x, p.y)) return false;
      const bends = edgeBends(e);
      if (!(index >= 0 && index < bends.length)) return false;
      if (firstStep) get().snapshot();
      const next = bends.slice();
      next[index] = { x: snapToGrid(p.x), y: snapToGrid(p.y) };
      patchBends(id, next);
      return true;
    },

    removeBend(id, index) {
      const e = edge(id);
      if (!e || !(index >= 0 && index < edgeBends(e).length)) return;
      get().snapshot();
      const rest = edgeBends(e).filter((_, i) => i !== index);
      patchBends(id, rest.length > 0 ? rest : undefined);
    },

    connect(from, fromSide, fromPos, to, toward) {
      const target = recordOf(get().doc.nodes, to);
      if (!target || to === from) return;
      const side = nearestSide(target, toward);
      get().addEdge(from, fromSide, to, side, anchorFraction(target, side, toward), fromPos);
    },

    reattachEdge(id, end, to, toward) {
      const e = edge(id);
      const target = recordOf(get().doc.nodes, to);
      if (!e || !target || to === (end === 'from' ? e.to : e.from) || !allFinite(toward.x, toward.y)) return;
      const side = nearestSide(target, toward);
      const pos = anchorFraction(target, side, toward);
      get().snapshot();
      get().patchEdge(id, end === 'from' ? { from: to, fromSide: side, fromPos: pos } : { to, toSide: side, toPos: pos });
    },
  };
};
