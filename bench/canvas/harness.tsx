// The canvas alone on a page, with hooks the benchmark drives from outside.
import { createRoot } from 'react-dom/client';
import '../../web/src/app/global.css';
import { DiagramCanvas } from '../../web/src/canvas';
import { useDoc } from '../../web/src/store/useDoc';
import { copySelection, pasteClipboardEntry, useUi, type LabState } from '../../web/src/store/useUi';
import type { ViewTransform } from '../../web/src/store/uiTypes';
import type { Document } from '@vantrel/document';

// Pictures drawn on a <canvas> inside the diagram's SVG: each drawing starts by clearing its surface.
let canvasDraws = 0;
const clearRect = CanvasRenderingContext2D.prototype.clearRect;
CanvasRenderingContext2D.prototype.clearRect = function (this: CanvasRenderingContext2D, ...args: [number, number, number, number]) {
  if (this.canvas.closest?.('svg.canvas')) canvasDraws++;
  return clearRect.apply(this, args);
};

Object.assign(window, {
  bench: {
    load: (doc: Document) => useDoc.getState().replaceDoc(doc),
    pan: (dx: number, dy = 0) => {
      const v = useUi.getState().view;
      useUi.getState().setView({ ...v, x: v.x + dx, y: v.y + dy });
    },
    zoom: (f: number) => useUi.getState().zoomAt(400, 300, f),
    moveNode: (id: string, x: number, y: number) => useDoc.getState().moveNode(id, x, y),
    lab: (patch: Partial<LabState>) => useUi.getState().setLab(patch),
    // The keyboard's select all, copy, paste and delete call these.
    selectAll: () => useDoc.getState().selectAll(),
    copy: () => copySelection(),
    paste: () => pasteClipboardEntry(),
    remove: (id: string) => {
      useDoc.getState().select({ kind: 'node', id });
      useDoc.getState().removeSelection();
    },
    undo: () => useDoc.getState().undo(),
    redo: () => useDoc.getState().redo(),
    docNow: () => useDoc.getState().doc,
    counts: () => {
      const { doc } = useDoc.getState();
      return { nodes: Object.keys(doc.nodes).length, edges: Object.keys(doc.edges).length, past: useDoc.getState().past.length };
    },
    setView: (v: ViewTransform) => useUi.getState().setView(v),
    view: () => useUi.getState().view,
    fit: () => useUi.getState().fitView(),
    canvasDraws: () => canvasDraws,
    nodes: () => useDoc.getState().doc.nodes,
  },
});

createRoot(document.getElementById('root')!).render(
  <div style={{ position: 'fixed', inset: 0 }}>
    <DiagramCanvas />
  </div>,
);
