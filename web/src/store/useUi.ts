import { create } from 'zustand';
import type { ClipboardPayload } from './clipboard';
import { useDoc } from './useDoc';
import { applyTheme, readStoredTheme, storeTheme, type Theme } from '../shared/theme';
import {
  INSPECTOR_W_DEFAULT,
  MAX_TABS,
  PALETTE_W_DEFAULT,
  PANEL_MAX,
  PANEL_MIN,
  clampPanelW,
  readPanels,
  readTabs,
  writePanels,
  writeTabs,
} from './uiPersisted';
import { centreAt100, contextMenuAt, fitTransform, zoomAt, zoomTo } from './viewMath';
import type {
  ClipboardEntry,
  CollabState,
  ContextMenuState,
  ContextMenuTarget,
  DiffViewState,
  EditingTarget,
  HomeClipboard,
  LabState,
  Page,
  PendingConnection,
  ReconnectDrag,
  TabEntry,
  ViewTransform,
} from './uiTypes';

export type * from './uiTypes';
export type { Theme } from '../shared/theme';
export { PANEL_MIN, PANEL_MAX, PALETTE_W_DEFAULT, INSPECTOR_W_DEFAULT };

export const INITIAL_VIEW: ViewTransform = { x: 80, y: 40, z: 0.9 };
export const INITIAL_LAB: LabState = {
  open: false,
  connected: false,
  running: false,
  elapsedSec: 0,
  stats: new Map(),
  rates: new Map(),
  history: [],
};

export interface UiState {
  theme: Theme;
  view: ViewTransform;
  hoverNode: string | null;
  pending: PendingConnection | null;
  reconnect: ReconnectDrag | null;
  collab: CollabState;
  shareView: boolean;
  flowRec: string | null;
  editing: EditingTarget | null;
  ctx: ContextMenuState | null;
  paletteOpen: boolean;
  inspectorOpen: boolean;
  paletteW: number;
  inspectorW: number;
  diffView: DiffViewState | null;
  page: Page;
  homeFolder: string | null;
  clipboard: ClipboardEntry | null;
  homeClipboard: HomeClipboard | null;
  tabs: TabEntry[];
  lab: LabState;
  search: string;
  viewportEl: HTMLElement | null;

  setView(view: ViewTransform): void;
  setHoverNode(id: string | null): void;
  setPending(p: PendingConnection | null): void;
  setReconnect(r: ReconnectDrag | null): void;
  setCollab(c: CollabState): void;
  setShareView(on: boolean): void;
  setFlowRec(flowId: string | null): void;
  setEditing(e: EditingTarget | null): void;
  setCtx(ctx: ContextMenuState | null): void;
  setDiffView(d: DiffViewState | null): void;
  setPage(page: Page): void;
  setHomeFolder(id: string | null): void;
  setHomeClipboard(c: HomeClipboard | null): void;
  /** Forgets where the home page was: the top-level folder and no copied document. */
  resetHome(): void;
  setSearch(text: string): void;
  setViewportEl(el: HTMLElement | null): void;

  setTheme(theme: Theme): void;
  togglePalette(): void;
  toggleInspector(): void;
  setPanelW(side: 'left' | 'right', width: number): void;
  setClipboard(payload: ClipboardPayload | null): void;
  bumpPastes(): number;
  addTab(id: string, name: string): void;
  closeTab(id: string): void;
  renameTab(id: string, name: string): void;
  setLab(patch: Partial<LabState>): void;
  zoomAt(px: number, py: number, factor: number): void;
  zoomTo(z: number): void;
  openAt100(): void;
  fitView(): void;
}

function viewportSize(el: HTMLElement | null) {
  if (!el) return null;
  const r = el.getBoundingClientRect();
  return { width: r.width, height: r.height };
}

const panels = readPanels();

// Persistence is best-effort: every action changes the state first and only then writes local storage,
// which never throws out of the writers.
export const useUi = create<UiState>()((set, get) => {
  const persistPanels = () => {
    const s = get();
    writePanels({ left: s.paletteOpen, right: s.inspectorOpen, leftW: s.paletteW, rightW: s.inspectorW });
  };
  const setTabs = (tabs: TabEntry[]) => {
    set({ tabs });
    writeTabs(tabs);
  };

  return {
    theme: readStoredTheme(),
    view: INITIAL_VIEW,
    hoverNode: null,
    pending: null,
    reconnect: null,
    collab: { on: false, peers: 0, status: 'off' },
    shareView: false,
    flowRec: null,
    editing: null,
    ctx: null,
    paletteOpen: panels.left,
    inspectorOpen: panels.right,
    paletteW: panels.leftW,
    inspectorW: panels.rightW,
    diffView: null,
    page: 'landing',
    homeFolder: null,
    clipboard: null,
    homeClipboard: null,
    tabs: readTabs(),
    lab: INITIAL_LAB,
    search: '',
    viewportEl: null,

    setView: (view) => set({ view }),
    setHoverNode: (hoverNode) => set({ hoverNode }),
    setPending: (pending) => set({ pending }),
    setReconnect: (reconnect) => set({ reconnect }),
    setCollab: (collab) => set({ collab }),
    setShareView: (shareView) => set({ shareView }),
    setFlowRec: (flowRec) => set({ flowRec }),
    setEditing: (editing) => set({ editing }),
    setCtx: (ctx) => set({ ctx }),
    setDiffView: (diffView) => set({ diffView }),
    setPage: (page) => set({ page }),
    setHomeFolder: (homeFolder) => set({ homeFolder }),
    setHomeClipboard: (homeClipboard) => set({ homeClipboard }),
    resetHome: () => set({ homeFolder: null, homeClipboard: null }),
    setSearch: (search) => set({ search }),
    setViewportEl: (viewportEl) => set({ viewportEl }),

    setTheme: (theme) => {
      set({ theme });
      applyTheme(theme);
      storeTheme(theme);
    },
    togglePalette: () => {
      set({ paletteOpen: !get().paletteOpen });
      persistPanels();
    },
    toggleInspector: () => {
      set({ inspectorOpen: !get().inspectorOpen });
      persistPanels();
    },
    setPanelW: (side, width) => {
      const current = side === 'left' ? get().paletteW : get().inspectorW;
      const w = clampPanelW(width, current);
      set(side === 'left' ? { paletteW: w } : { inspectorW: w });
      persistPanels();
    },
    setClipboard: (payload) => set({ clipboard: payload ? { payload, pastes: 0 } : null }),
    bumpPastes: () => {
      const entry = get().clipboard;
      if (!entry) return 1;
      const pastes = entry.pastes + 1;
      set({ clipboard: { ...entry, pastes } });
      return pastes;
    },
    addTab: (id, name) => {
      const tabs = get().tabs;
      if (tabs.some((t) => t.id === id)) setTabs(tabs.map((t) => (t.id === id ? { id, name } : t)));
      else setTabs([...tabs, { id, name }].slice(-MAX_TABS));
    },
    closeTab: (id) => setTabs(get().tabs.filter((t) => t.id !== id)),
    renameTab: (id, name) => setTabs(get().tabs.map((t) => (t.id === id ? { id, name } : t))),
    setLab: (patch) => set({ lab: { ...get().lab, ...patch } }),

    zoomAt: (px, py, factor) => set({ view: zoomAt(get().view, px, py, factor) }),
    zoomTo: (z) => set({ view: zoomTo(get().view, z, viewportSize(get().viewportEl)) }),
    openAt100: () => set({ view: centreAt100(useDoc.getState().doc, viewportSize(get().viewportEl)) }),
    fitView: () => {
      const size = viewportSize(get().viewportEl);
      if (!size) return;
      const view = fitTransform(useDoc.getState().doc, size);
      if (view) set({ view });
    },
  };
});

/** Commits an open inline editor (it saves on blur), then closes it. */
export function commitInlineEdit(): void {
  const focused = document.activeElement;
  if (focused instanceof HTMLElement && focused.classList.contains('rename-input')) focused.blur();
  useUi.getState().setEditing(null);
}

/** Opens the canvas context menu at the pointer, selecting the item it was opened on. */
export function openContextMenu(
  e: { clientX: number; clientY: number; preventDefault(): void; stopPropagation(): void },
  target: ContextMenuTarget,
): void {
  e.preventDefault();
  e.stopPropagation();
  const el = useUi.getState().viewportEl;
  if (!el) return;
  if (target.kind !== 'canvas') useDoc.getState().select({ kind: target.kind, id: target.id });
  const r = el.getBoundingClientRect();
  useUi.getState().setCtx(contextMenuAt(e, { left: r.left, top: r.top, width: r.width, height: r.height }, target));
}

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
