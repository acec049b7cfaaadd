// The mindmap canvas alone on a page, with hooks the benchmark drives from outside.
import { createRoot } from 'react-dom/client';
import '../../web/src/app/global.css';
import { MindmapCanvas } from '../../web/src/canvas';
import { useDoc } from '../../web/src/store/useDoc';
import type { Document } from '@vantrel/document';

Object.assign(window, {
  bench: {
    load: (doc: Document) => useDoc.getState().replaceDoc(doc),
    rename: (id: string, text: string) => useDoc.getState().renameMindNode(id, text),
  },
});

createRoot(document.getElementById('root')!).render(
  <div style={{ position: 'fixed', inset: 0 }}>
    <MindmapCanvas />
  </div>,
);
