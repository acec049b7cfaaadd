import type { Document } from '@vantrel/document';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { saveDoc, setLastOpened } from '../library';
import { onPulledDoc, pushDoc } from '../library/cloud';
import { isLastStored } from '../library/storedCopies';
import { settlePulledOpenDoc } from './pulledOpenDoc';

export const AUTOSAVE_DELAY_MS = 600;

let registered = false;
// The save the timer would make, while it waits; cleared when it runs.
let pending: (() => Promise<void>) | undefined;
let inFlight: Promise<void> = Promise.resolve();

/**
 * Stores the open document 600 ms after its last change (a trailing debounce), pushes it to the cloud
 * library (nothing without a session) and records it as the last opened. Registered at most once per page
 * load; nothing is remembered or saved while a shared view is shown. The document with the id `carried`
 * (a live room's) is not stored while its session carries it: a copy kept here would seed the room the
 * next time the link is opened while nobody is in it, and replace the newer work of whoever joins then.
 * Once that session has ended, its changes are saved like any other's.
 *
 * Registering also has cloud passes settle a pulled copy of the open document with the editor (never the
 * carried one). The very copy the library has just written, once installed, is not stored again: that
 * would push it back, over whatever has reached the cloud since.
 */
export function registerAutosave(carried?: string): void {
  if (registered) return;
  registered = true;
  onPulledDoc((doc) => (doc.id === carried ? Promise.resolve() : settlePulledOpenDoc(doc)));
  let remembered: Document = useDoc.getState().doc;
  let timer: ReturnType<typeof setTimeout> | undefined;
  if (carried) {
    const release = useUi.subscribe((state, prev) => {
      if (prev.collab.on && !state.collab.on) {
        carried = undefined;
        release();
      }
    });
  }

  const save = () => {
    clearTimeout(timer);
    pending = undefined;
    const doc = remembered;
    inFlight = saveDoc(doc).then(() => {
      pushDoc(doc);
      setLastOpened(doc.id);
    });
    return inFlight;
  };

  useDoc.subscribe((state) => {
    if (useUi.getState().shareView || state.doc === remembered) return;
    remembered = state.doc;
    clearTimeout(timer);
    if (state.doc.id === carried || isLastStored(state.doc)) {
      pending = undefined;
      return;
    }
    pending = save;
    timer = setTimeout(save, AUTOSAVE_DELAY_MS);
  });
}

/**
 * Writes a save that is still waiting for its delay now, and settles once every save begun so far
 * has finished: the desktop shell waits for it before the window goes, so the last edit is not lost.
 */
export function flushAutosave(): Promise<void> {
  return (pending ? pending() : inFlight).catch(() => undefined);
}
