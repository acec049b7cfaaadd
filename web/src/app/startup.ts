import { useUi } from '../store/useUi';
import { applyTheme, watchSystemTheme } from '../shared/theme';
import { initPostHog } from '../shared/analytics';
import { inDesktopShell } from '../shared/desktopShell';
import { boot } from './boot';
import { initDesktopBridge } from './desktop/desktopBridge';
import { loadShellKeys, setSignInOpener } from '../ai';
import { useAccount } from '../account';
import { watchAccount } from './accountWatch';
import { warmNodeShadows } from '../canvas';
import { useDoc } from '../store/useDoc';

/** Hosted editor host ("editor." …) or the desktop shell. */
export function isEditorHost(host = location.hostname, shell = inDesktopShell()): boolean {
  return shell || host.startsWith('editor.');
}

/** The one robots mark of the page: the page shell's own "index, follow" gives way rather than contradicting it. */
export function markNoIndex(): void {
  for (const old of document.head.querySelectorAll('meta[name="robots"]')) old.remove();
  const meta = document.createElement('meta');
  meta.name = 'robots';
  meta.content = 'noindex, nofollow';
  document.head.append(meta);
}

/** Everything before mounting, once per page load; routing runs on without being awaited. */
export function startFrontEnd(): void {
  const ui = useUi.getState();
  applyTheme(ui.theme);
  warmNodeShadows(useDoc.getState().doc);
  initPostHog({ getPage: () => useUi.getState().page, subscribe: (fn) => useUi.subscribe(fn) });
  void initDesktopBridge();
  if (inDesktopShell()) {
    // The AI keys live in the system credential store: read them once, before anything asks a model.
    void loadShellKeys();
  }
  if (isEditorHost()) {
    markNoIndex();
    ui.setPage('editor');
  }
  watchSystemTheme(() => useUi.getState().theme);
  // The first account answer; inside the desktop shell it fails quietly, as there is no site API there.
  void useAccount.getState().refresh();
  setSignInOpener(() => useAccount.getState().openAuth('signin'));
  void boot();
  watchAccount();
}
