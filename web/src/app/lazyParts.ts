import type { Page } from '../store/uiTypes';
import { lazyView, type LazyView } from '../shared/lazyView';
import { loadSanitizer } from '../shared/safeMarkup';
import { accountDialog } from '../account';
import { copilotChat, loadAiRequests, loadCopilotRequests } from '../ai';
import { advisorPanel } from '../ai/advisor';
import { labPanel } from '../risk';
import { loadImageExport, mindmapCanvas } from '../canvas';
import { loadVerifier } from '../verify';

// What the first screen (the editor with its document sheet) does not draw is loaded on first need,
// and all of it once the first frame is on screen, so that the first click on any of it is answered at once.

/** The pages besides the editor. */
export const PAGE_VIEWS: Partial<Record<Page, LazyView<object>>> = {
  home: lazyView(() => import('../library/home').then((m) => m.HomePage)),
  landing: lazyView(() => import('../landing').then((m) => m.LandingPage)),
  admin: lazyView(() => import('../admin').then((m) => m.AdminConsole)),
};

/** Every lazily loaded part, by its loader. */
export const LAZY_PARTS: ReadonlyArray<() => Promise<unknown>> = [
  ...Object.values(PAGE_VIEWS).map((view) => view.load),
  accountDialog.load,
  copilotChat.load,
  advisorPanel.load,
  labPanel.load,
  mindmapCanvas.load,
  loadAiRequests,
  loadCopilotRequests,
  loadImageExport,
  loadVerifier,
  loadSanitizer,
];

/** Loads every lazy part once the first frame has been painted (a failed load is tried again on need). */
export function preloadAfterFirstFrame(): void {
  const preload = () => {
    for (const load of LAZY_PARTS) void load().catch(() => undefined);
  };
  // The frame callback runs before the first paint; the task it queues runs after it.
  requestAnimationFrame(() => setTimeout(preload, 0));
}
