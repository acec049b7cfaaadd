import { useDoc } from '../store/useDoc';
import { copySelection, pasteClipboardEntry, useUi } from '../store/useUi';
import { saveDoc } from '../library';
import { isEditableTarget } from '../shared/editableTarget';
import { usePrompt } from '../shared/prompt';

/** What the keyboard map needs of the account session. */
export interface AccountGate {
  signedIn(): boolean;
  openSignIn(): void;
}

/** No session exists in this build: Mod+O asks for a sign-in, which opens nothing without an account host. */
export const NO_ACCOUNT: AccountGate = { signedIn: () => false, openSignIn: () => undefined };

export { isEditableTarget };

/** Mod+O and the top bar's Home: signed out asks for a sign-in; signed in stores the document and shows home. */
export function goHome(account: AccountGate): void {
  if (!account.signedIn()) return account.openSignIn();
  const ui = useUi.getState();
  if (!ui.shareView) void saveDoc(useDoc.getState().doc);
  ui.setPage('home');
}

/** The global keyboard map: the first rule that matches acts. */
export function handleGlobalKey(e: KeyboardEvent, account: AccountGate = NO_ACCOUNT): void {
  const mod = e.metaKey || e.ctrlKey;
  const key = e.key.length === 1 ? e.key.toLowerCase() : e.key;

  if (mod && key === 'k') {
    e.preventDefault();
    document.getElementById('palette-search')?.focus();
    return;
  }
  if (mod && key === 'o') {
    e.preventDefault();
    return goHome(account);
  }

  // Editor rules stay out of a dialog's way and of keys an inner handler has already claimed.
  const ui = useUi.getState();
  if (ui.page !== 'editor' || usePrompt.getState().req || e.defaultPrevented || isEditableTarget(e.target)) return;
  const doc = useDoc.getState();
  const act = (run: () => void) => {
    e.preventDefault();
    run();
  };
  // A mindmap's own canvas takes its keys; of the editor rules only undo and redo apply to it.
  if (doc.doc.kind === 'mindmap') {
    if (mod && key === 'z') act(e.shiftKey ? doc.redo : doc.undo);
    return;
  }

  if ((key === 'Delete' || key === 'Backspace') && (doc.selection || doc.multi)) return act(doc.removeSelection);
  if (mod && key === 'a') return act(doc.selectAll);
  if (mod && key === 'z' && !e.shiftKey) return act(doc.undo);
  if (mod && key === 'z') return act(doc.redo);
  if (mod && key === 'd') {
    return act(() => {
      if (doc.selection?.kind === 'node') doc.duplicateNode(doc.selection.id);
    });
  }
  if (mod && (key === 'c' || key === 'x')) {
    if (!copySelection()) return;
    return act(() => {
      if (key === 'x') doc.removeSelection();
    });
  }
  if (mod && key === 'v') {
    if (pasteClipboardEntry()) e.preventDefault();
    return;
  }
  if (!mod && key === 'f') return act(ui.fitView);
  if (key === '[') return act(ui.togglePalette);
  if (key === ']') return act(ui.toggleInspector);
  if (key === 'Escape') {
    doc.select(null);
    doc.setMulti(null);
    ui.setPending(null);
    ui.setReconnect(null);
    ui.setEditing(null);
    ui.setCtx(null);
    ui.setFlowRec(null);
  }
}

export function registerKeymap(account: AccountGate = NO_ACCOUNT): () => void {
  const onKey = (e: KeyboardEvent) => handleGlobalKey(e, account);
  window.addEventListener('keydown', onKey);
  return () => window.removeEventListener('keydown', onKey);
}
