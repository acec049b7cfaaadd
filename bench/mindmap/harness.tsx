// The mindmap canvas alone on a page, with hooks the benchmark drives from outside.
import { createRoot } from 'react-dom/client';
import '../../web/src/app/global.css';
import { MindmapCanvas } from '../../web/src/canvas/mindmap/MindmapCanvas';
import { useDoc } from '../../web/src/store/useDoc';
import type { Document } from '@vantrel/document';

// Frames that followed pointer input: the drag is driven by real input events paced from outside, and
// this count says how many frames they took without a round trip per frame.
let inputFrames = 0;
let frameAsked = false;
window.addEventListener(
  'pointermove',
  () => {
    if (frameAsked) return;
    frameAsked = true;
    requestAnimationFrame(() => {
      frameAsked = false;
      inputFrames++;
    });
  },
  true,
);

Object.assign(window, {
  bench: {
    load: (doc: Document) => useDoc.getState().replaceDoc(doc),
    rename: (id: string, text: string) => useDoc.getState().renameMindNode(id, text),
    inputFrames: () => inputFrames,
  },
});

createRoot(document.getElementById('root')!).render(
  <div style={{ position: 'fixed', inset: 0 }}>
    <MindmapCanvas />
  </div>,
);
