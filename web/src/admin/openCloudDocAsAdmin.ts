import { parseDocument } from '@vantrel/document';
import { storeOpenDocument } from '../panels';
import { tell } from '../shared/prompt';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { adminApi, errorMessage } from './adminApi';

export const FIT_DELAY_MS = 60;

/**
 * Shows a user's cloud diagram in the editor's read-only view. It is addressed by its record key, owner and
 * id, since every user has a "sample-checkout". The administrator's own document is stored first, and the
 * view goes on before the diagram is installed, so autosave never stores the viewed one.
 */
export async function openCloudDocAsAdmin(entry: { ownerId: string; id: string }): Promise<void> {
  try {
    const reply = await adminApi<{ doc?: unknown }>(`/api/admin/docs/${encodeURIComponent(entry.ownerId)}/${encodeURIComponent(entry.id)}`);
    const doc = parseDocument(JSON.stringify(reply.doc));
    await storeOpenDocument();
    const ui = useUi.getState();
    ui.setShareView(true);
    useDoc.getState().replaceDoc(doc);
    ui.setPage('editor');
    setTimeout(() => useUi.getState().fitView(), FIT_DELAY_MS);
  } catch (err) {
    await tell('Could not open', errorMessage(err, 'error'));
  }
}
