import type { Page } from '../store/uiTypes';
import { lazyView, type LazyView } from '../shared/lazyView';
import type { PartFault } from '../shared/FaultBoundary';
import { loadSanitizer } from '../shared/safeMarkup';
import { accountDialog } from '../account';
import { copilotChat, loadAiRequests, loadCopilotRequests } from '../ai';
import { advisorPanel } from '../ai/advisor';
import { labPanel } from '../risk';
import { loadImageExport, mindmapCanvas } from '../canvas';
import { loadVerifier } from '../verify';
import { useUi } from '../store/useUi';

// What the first screen (the editor with its document sheet) does not draw is loaded on first need,
// and all of it once the first frame is on screen, so that the first click on any of it is answered at once.

/** A page's fault message stands in the middle of the page. */
const pageFault = (what: string, reset?: PartFault['reset']): PartFault => ({ what, reset, frame: 'part-fault-frame' });

/** The pages besides the editor. */
export const PAGE_VIEWS: Partial<Record<Page, LazyView<object>>> = {
  home: lazyView(
    () => import('../home').then((m) => m.HomePage),
    pageFault('the home page', { label: 'reset the home page', run: () => useUi.getState().resetHome() }),
  ),
  landing: lazyView(() => import('../landing').then((m) => m.LandingPage), pageFault('this page')),
  admin: lazyView(() => import('../admin').then((m) => m.AdminConsole), pageFault('the admin console')),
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
