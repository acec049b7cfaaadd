import { elementIdsFor } from '@vantrel/document';
import { buildPayload, type ClipboardPayload, pastePayload } from './clipboard';
import { allFinite, docWriter } from './docEdit';
import type { DocSliceCreator } from './docHistory';

export interface ClipboardActions {
  /** The records of the multi-selection, else the single selection; reads the store only. */
  buildClipboard(): ClipboardPayload | null;
  /** Pastes at the point, else at the cascading offset of paste `n`; always records an undo step. */
  pasteClipboard(payload: ClipboardPayload, at?: { x: number; y: number }, n?: number): void;
}

export const clipboardSlice: DocSliceCreator<ClipboardActions> = (set, get) => {
  const write = docWriter(set, get);
  return {
    buildClipboard() {
      const { doc, selection, multi } = get();
      return buildPayload(doc, selection, multi);
    },

    pasteClipboard(payload, at, n = 1) {
      if (!allFinite(n, ...(at ? [at.x, at.y] : []))) return;
      get().snapshot();
      const pasted = pastePayload(get().doc, payload, at, n, elementIdsFor(get().doc));
      if (pasted) write(pasted.doc, { state: { selection: pasted.selection } });
    },
  };
};
