import type { Document } from '@vantrel/document';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { saveDoc, setLastOpened } from '../library';
import { pushDoc } from '../library/cloud';

export const AUTOSAVE_DELAY_MS = 600;

let registered = false;

/**
 * Stores the open document 600 ms after its last change (a trailing debounce), pushes it to the cloud
 * library (nothing without a session) and records it as the last opened. Registered at most once per page
 * load; nothing is remembered or saved while a shared view is shown.
 */
export function registerAutosave(): void {
  if (registered) return;
  registered = true;
  let remembered: Document = useDoc.getState().doc;
  let timer: ReturnType<typeof setTimeout> | undefined;

  useDoc.subscribe((state) => {
    if (useUi.getState().shareView || state.doc === remembered) return;
    remembered = state.doc;
    clearTimeout(timer);
    timer = setTimeout(() => {
      const doc = remembered;
      void saveDoc(doc).then(() => {
        pushDoc(doc);
        setLastOpened(doc.id);
      });
    }, AUTOSAVE_DELAY_MS);
  });
}
