import type { Document } from '@vantrel/document';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { saveDoc } from '../library';
import { CLOUD_COPY_VERSION } from '../library/cloud';
import { keepStoredAsVersion } from '../library/keepStoredVersion';
import { isStoredCopy } from '../library/storedCopies';


/**
 * Settles a copy that a pass has just stored with the editor, when it is the open document's. An open copy
 * with no change since it was last stored gives way to it; one with changes stays open and is stored over
 * it at once, the pulled copy kept as a version first. Either way neither side's work is lost, and the
 * library's record, which the home page lists, is what the editor shows. A read-only view shows someone
 * else's document whatever its id, and a live session carries its own.
 */
export async function settlePulledOpenDoc(pulled: Document): Promise<void> {
  const ui = useUi.getState();
  const open = useDoc.getState().doc;
  if (open.id !== pulled.id || ui.shareView || ui.collab.on) return;
  if (isStoredCopy(open)) {
    useDoc.getState().replaceDoc(pulled);
    ui.renameTab(pulled.id, pulled.name);
    return;
  }
  await keepStoredAsVersion(open, CLOUD_COPY_VERSION);
  // Edited further meanwhile, or left: whoever replaced it stored it, or autosave will.
  const now = useDoc.getState().doc;
  if (now.id === pulled.id) await saveDoc(now);
}
