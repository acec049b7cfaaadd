// A page holding only the canvas, built by the export tests, so they can call the exports directly.
import { createRoot } from 'react-dom/client';
import '../src/app/global.css';
import { PromptHost } from '../src/app/PromptHost';
import { DiagramCanvas } from '../src/canvas';
import { exportRaster, exportSvg } from '../src/canvas/export/imageExport';
import { useDoc } from '../src/store/useDoc';
import { useUi } from '../src/store/useUi';
import type { Document } from '@vantrel/document';

Object.assign(window, {
  harness: {
    exportSvg,
    exportRaster,
    load: (doc: Document) => useDoc.getState().replaceDoc(doc),
    select: (id: string | null) => useDoc.getState().select(id === null ? null : { kind: 'node', id }),
    addNode: (label: string, x: number, y: number) => useDoc.getState().addNode('server', label, x, y),
    zoom: (z: number) => useUi.getState().setView({ x: 40, y: 40, z }),
    pan: (dx: number, dy: number) => {
      const v = useUi.getState().view;
      useUi.getState().setView({ ...v, x: v.x + dx, y: v.y + dy });
    },
    view: () => useUi.getState().view,
  },
});

createRoot(document.getElementById('root')!).render(
  <div style={{ position: 'fixed', inset: 0 }}>
    <PromptHost />
    <DiagramCanvas />
  </div>,
);
