import { useDoc } from './useDoc';
import { useUi } from './useUi';

/** Copies the selection into the in-app clipboard; false when nothing is selected. */
export function copySelection(): boolean {
  const payload = useDoc.getState().buildClipboard();
  if (!payload) return false;
  useUi.getState().setClipboard(payload);
  return true;
}

/** Pastes the in-app clipboard at the next cascading offset; false while it is empty. */
export function pasteClipboardEntry(): boolean {
  const ui = useUi.getState();
  const entry = ui.clipboard;
  if (!entry) return false;
  useDoc.getState().pasteClipboard(entry.payload, undefined, ui.bumpPastes());
  return true;
}
