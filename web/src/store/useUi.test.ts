// @vitest-environment happy-dom
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Document } from '@vantrel/document';

type UiModule = typeof import('./useUi');
type DocModule = typeof import('./useDoc');

/** A fresh store module, created from whatever local storage holds now. */
async function freshStores(): Promise<UiModule & DocModule> {
  vi.resetModules();
  return { ...(await import('./useUi')), ...(await import('./useDoc')) };
}

function viewport(width: number, height: number, left = 0, top = 0): HTMLElement {
  const el = document.createElement('div');
  el.getBoundingClientRect = () => ({ left, top, width, height, right: left + width, bottom: top + height, x: left, y: top, toJSON: () => '' }) as DOMRect;
  return el;
}

const emptyDoc: Document = {
  docVersion: 1,
  id: 'e',
  name: 'empty',
  nodes: {},
  edges: {},
  meta: { createdAt: '2024-01-01T00:00:00.000Z', modifiedAt: '2024-01-01T00:00:00.000Z' },
} as Document;


// Each test re-evaluates the modules on a fresh state; transforming them once up front keeps that cheap.
beforeAll(async () => {
  await import('./useUi');
  await import('./useDoc');
}, 60_000);

beforeEach(() => {
  localStorage.clear();
  vi.restoreAllMocks();
});

describe('persisted members', () => {
  it('reads theme, tabs and panels once at creation', async () => {
    localStorage.setItem('pellorn-theme', 'blue');
    localStorage.setItem('pellorn-tabs', JSON.stringify([{ id: 'a', name: 'A' }, { id: 'b' }]));
    localStorage.setItem('pellorn-panels', JSON.stringify({ left: false, leftW: 500, rightW: 'x' }));
    const { useUi } = await freshStores();
    const s = useUi.getState();
    expect(s.theme).toBe('system');
    expect(s.tabs).toEqual([{ id: 'a', name: 'A' }]);
    expect([s.paletteOpen, s.inspectorOpen, s.paletteW, s.inspectorW]).toEqual([false, true, 480, 288]);
    expect(s.page).toBe('landing');
    expect(s.view).toEqual({ x: 80, y: 40, z: 0.9 });
  });

  it('keeps the last 12 tabs, renames an existing one in place and writes the list', async () => {
    const { useUi } = await freshStores();
    const ui = useUi.getState();
    for (let i = 1; i <= 13; i++) ui.addTab(`d${i}`, `Doc ${i}`);
    useUi.getState().addTab('d5', 'Renamed');
    const tabs = useUi.getState().tabs;
    expect(tabs).toHaveLength(12);
    expect(tabs[0].id).toBe('d2');
    expect(tabs[3]).toEqual({ id: 'd5', name: 'Renamed' });
    expect(JSON.parse(localStorage.getItem('pellorn-tabs')!)).toEqual(tabs);
    useUi.getState().closeTab('d2');
    useUi.getState().renameTab('d3', 'Three');
    expect(useUi.getState().tabs.slice(0, 2)).toEqual([
      { id: 'd3', name: 'Three' },
      { id: 'd4', name: 'Doc 4' },
    ]);
    expect(JSON.parse(localStorage.getItem('pellorn-tabs')!)).toHaveLength(11);
  });

  it('clamps panel widths, keeps a width while its panel is closed and writes all four values', async () => {
    const { useUi } = await freshStores();
    const ui = useUi.getState();
    ui.setPanelW('left', 1000);
    ui.setPanelW('right', 12.6);
    expect([useUi.getState().paletteW, useUi.getState().inspectorW]).toEqual([480, 180]);
    ui.setPanelW('left', NaN);
    expect(useUi.getState().paletteW).toBe(480);
    ui.togglePalette();
    ui.togglePalette();
    ui.toggleInspector();
    expect(JSON.parse(localStorage.getItem('pellorn-panels')!)).toEqual({ left: true, right: false, leftW: 480, rightW: 180 });
  });

  it('changes the state even when local storage refuses the write', async () => {
    const { useUi } = await freshStores();
    vi.stubGlobal('localStorage', {
      getItem: () => null,
      setItem: () => {
        throw new DOMException('full', 'QuotaExceededError');
      },
    });
    expect(() => localStorage.setItem('probe', '1')).toThrow();
    const ui = useUi.getState();
    expect(() => ui.addTab('x', 'X')).not.toThrow();
    expect(() => ui.togglePalette()).not.toThrow();
    expect(() => ui.setTheme('light')).not.toThrow();
    const s = useUi.getState();
    expect(s.tabs).toEqual([{ id: 'x', name: 'X' }]);
    expect(s.paletteOpen).toBe(false);
    expect(s.theme).toBe('light');
    expect(document.documentElement.getAttribute('data-theme')).toBe('light');
    vi.unstubAllGlobals();
  });

  it('setTheme stores and applies the choice', async () => {
    const { useUi } = await freshStores();
    useUi.getState().setTheme('dark');
    expect(localStorage.getItem('pellorn-theme')).toBe('dark');
    expect(document.documentElement.getAttribute('data-theme')).toBe('dark');
  });
});

describe('clipboard entry', () => {
  it('counts pastes only while the clipboard holds a payload', async () => {
    const { useUi } = await freshStores();
    const ui = useUi.getState();
    expect([ui.bumpPastes(), ui.bumpPastes()]).toEqual([1, 1]);
    expect(useUi.getState().clipboard).toBeNull();
    ui.setClipboard({ kind: 'node', node: { type: 'server', x: 0, y: 0, label: 'a' } });
    expect([ui.bumpPastes(), ui.bumpPastes(), ui.bumpPastes()]).toEqual([1, 2, 3]);
    ui.setClipboard({ kind: 'node', node: { type: 'db', x: 0, y: 0, label: 'b' } });
    expect(useUi.getState().clipboard!.pastes).toBe(0);
  });
});

describe('view actions', () => {
  it('place the view from the open document and the viewport element', async () => {
    const { useUi, useDoc } = await freshStores();
    useDoc.getState().replaceDoc(emptyDoc);
    const ui = useUi.getState();
    ui.fitView();
    expect(useUi.getState().view).toEqual({ x: 80, y: 40, z: 0.9 });
    ui.openAt100();
    expect(useUi.getState().view).toEqual({ x: 200, y: 150, z: 1 });
    ui.zoomAt(0, 0, 10);
    expect(useUi.getState().view.z).toBe(2.5);

    useDoc.getState().replaceDoc({ ...emptyDoc, nodes: { a: { type: 'server', x: 0, y: 0, label: 'a', w: 40, h: 32 } } });
    ui.setViewportEl(viewport(1000, 800));
    ui.fitView();
    expect(useUi.getState().view.z).toBe(2);
    ui.zoomTo(1);
    expect(useUi.getState().view.z).toBe(1);
  });

  it('opens the context menu inside the viewport and selects its target', async () => {
    const { useUi, useDoc, openContextMenu } = await freshStores();
    const stop = { preventDefault: vi.fn(), stopPropagation: vi.fn() };
    openContextMenu({ clientX: 10, clientY: 10, ...stop }, { kind: 'canvas', wx: 0, wy: 0 });
    expect(stop.preventDefault).toHaveBeenCalled();
    expect(useUi.getState().ctx).toBeNull();

    useUi.getState().setViewportEl(viewport(800, 600, 100, 50));
    openContextMenu({ clientX: 900, clientY: 650, ...stop }, { kind: 'node', id: 'n1' });
    expect(useUi.getState().ctx).toEqual({ x: 590, y: 310, target: { kind: 'node', id: 'n1' } });
    expect(useDoc.getState().selection).toEqual({ kind: 'node', id: 'n1' });
  });

  it('commitInlineEdit blurs an inline editor and clears editing', async () => {
    const { useUi, commitInlineEdit } = await freshStores();
    const input = document.createElement('input');
    input.className = 'rename-input';
    document.body.append(input);
    input.focus();
    const blurred = vi.fn();
    input.addEventListener('blur', blurred);
    useUi.getState().setEditing({ kind: 'node', id: 'n1' });
    commitInlineEdit();
    expect(blurred).toHaveBeenCalled();
    expect(useUi.getState().editing).toBeNull();
    input.remove();
  });
});
