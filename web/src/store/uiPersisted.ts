import type { TabEntry } from './uiTypes';

// Readers and writers of the UI store's persisted members. Readers never fail: unreadable values give
// the defaults. Writers are best-effort: the state has already changed when they run.

export const TABS_KEY = 'pellorn-tabs';
export const PANELS_KEY = 'pellorn-panels';
export const PANEL_MIN = 180;
export const PANEL_MAX = 480;
export const PALETTE_W_DEFAULT = 240;
export const INSPECTOR_W_DEFAULT = 288;
export const MAX_TABS = 12;

export interface PanelLayout {
  left: boolean;
  right: boolean;
  leftW: number;
  rightW: number;
}

/** Rounds and clamps a panel width; anything that is not a finite number gives the fallback. */
export function clampPanelW(width: unknown, fallback: number): number {
  if (typeof width !== 'number' || !Number.isFinite(width)) return fallback;
  return Math.max(PANEL_MIN, Math.min(PANEL_MAX, Math.round(width)));
}

export function parseTabs(raw: string | null): TabEntry[] {
  if (raw === null) return [];
  let value: unknown;
  try {
    value = JSON.parse(raw);
  } catch {
    return [];
  }
  if (!Array.isArray(value)) return [];
  const tabs: TabEntry[] = [];
  for (const entry of value) {
    if (!entry || typeof entry !== 'object') continue;
    const { id, name } = entry as Record<string, unknown>;
    if (typeof id === 'string' && id !== '' && typeof name === 'string' && name !== '') tabs.push({ id, name });
  }
  return tabs;
}

export function parsePanels(raw: string | null): PanelLayout {
  let value: Record<string, unknown> = {};
  if (raw !== null) {
    try {
      const parsed: unknown = JSON.parse(raw);
      if (parsed && typeof parsed === 'object' && !Array.isArray(parsed)) value = parsed as Record<string, unknown>;
    } catch {
      // Unparsable text gives all defaults.
    }
  }
  return {
    left: typeof value.left === 'boolean' ? value.left : true,
    right: typeof value.right === 'boolean' ? value.right : true,
    leftW: clampPanelW(value.leftW, PALETTE_W_DEFAULT),
    rightW: clampPanelW(value.rightW, INSPECTOR_W_DEFAULT),
  };
}

function readKey(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

function writeKey(key: string, value: string): void {
  try {
    localStorage.setItem(key, value);
  } catch {
    // Storage full or unavailable: the change stays in memory for this page.
  }
}

export const readTabs = (): TabEntry[] => parseTabs(readKey(TABS_KEY));
export const readPanels = (): PanelLayout => parsePanels(readKey(PANELS_KEY));
export const writeTabs = (tabs: TabEntry[]): void =>
  writeKey(TABS_KEY, JSON.stringify(tabs.slice(0, MAX_TABS).map(({ id, name }) => ({ id, name }))));
export const writePanels = (p: PanelLayout): void =>
  writeKey(PANELS_KEY, JSON.stringify({ left: p.left, right: p.right, leftW: p.leftW, rightW: p.rightW }));
