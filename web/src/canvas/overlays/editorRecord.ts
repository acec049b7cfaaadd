/** Where the inline editor opens for a target, what it shows and what committing it does. */
import type { Document } from '@vantrel/document';
import type { EditingTarget, ViewTransform } from '../../store/useUi';
import { collapsedMemberMap, cardOf, drawnEnds } from '../collapsedEnds';
import { edgeShape, nodeHeight, nodeWidth } from '../../geometry';

export interface EditorRecord {
  left: number;
  top: number;
  width: number;
  text: string;
  centred: boolean;
}

/** Editor width in pixels for a text at zoom z. */
export function inlineEditorWidth(text: string, z: number): number {
  const longest = Math.max(...text.split('\n').map((l) => l.length), 6);
  return Math.min(480, Math.max(90, (longest * 7.6 + 28) * z));
}

export function editorRecord(doc: Document, target: EditingTarget, v: ViewTransform): EditorRecord | null {
  const { x, y, z } = v;
  switch (target.kind) {
    case 'node': {
      const n = doc.nodes[target.id];
      if (!n) return null;
      return {
        left: x + (n.x + nodeWidth(n) / 2) * z,
        top: y + (n.y + nodeHeight(n) - 42) * z,
        width: inlineEditorWidth(n.label, z),
        text: n.label,
        centred: true,
      };
    }
    case 'edgeLabel': {
      const e = doc.edges[target.id];
      if (!e) return null;
      const boxes = doc.boxes ?? {};
      const ends = drawnEnds(e, doc.nodes, collapsedMemberMap(boxes), (b) => (boxes[b] ? cardOf(boxes[b]) : undefined));
      if (!ends) return null;
      const mid = edgeShape(e, ends.from, ends.to, ends.fromSide, ends.toSide).mid;
      const px = mid.x + (e.labelOffset?.x ?? 0);
      const py = mid.y + (e.labelOffset?.y ?? 0);
      const text = e.label ?? '';
      return { left: x + px * z, top: y + py * z - 15, width: inlineEditorWidth(text, z), text, centred: true };
    }
    case 'boxLabel': {
      const b = doc.boxes?.[target.id];
      if (!b) return null;
      return {
        left: x + (b.x + 8) * z,
        top: y + (b.y + 6) * z,
        width: Math.min(240, b.w * z - 16),
        text: b.label ?? '',
        centred: false,
      };
    }
    case 'text': {
      const t = doc.texts?.[target.id];
      if (!t) return null;
      return { left: x + (t.x - 6) * z, top: y + (t.y - 18) * z, width: Math.max(220, 220 * z), text: t.text, centred: false };
    }
  }
}

interface EditActions {
  snapshot(): void;
  renameNode(id: string, t: string): void;
  setEdgeLabel(id: string, t: string): void;
  setBoxLabel(id: string, t: string): void;
  setText(id: string, t: string): void;
}

/** Applies an editor's text; node, edge and box labels are one undo step, and only when they change. */
export function commitEdit(doc: Document, target: EditingTarget, t: string, act: EditActions): void {
  const trimmed = t.trim();
  switch (target.kind) {
    case 'node': {
      const n = doc.nodes[target.id];
      if (!n || trimmed === '' || trimmed === n.label) return;
      act.snapshot();
      act.renameNode(target.id, t);
      return;
    }
    case 'edgeLabel': {
      const e = doc.edges[target.id];
      if (!e || trimmed === (e.label ?? '')) return;
      act.snapshot();
      act.setEdgeLabel(target.id, t);
      return;
    }
    case 'boxLabel': {
      const b = doc.boxes?.[target.id];
      if (!b || trimmed === (b.label ?? '')) return;
      act.snapshot();
      act.setBoxLabel(target.id, t);
      return;
    }
    case 'text':
      if (doc.texts?.[target.id]) act.setText(target.id, t);
  }
}
