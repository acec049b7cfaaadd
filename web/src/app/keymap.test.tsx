// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Document } from '@vantrel/document';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { usePrompt } from '../shared/prompt';
import { isEditableTarget, registerKeymap, type AccountGate } from './keymap';

const base: Document = {
  docVersion: 1,
  id: 'k',
  name: 'keys',
  nodes: {
    a: { type: 'server', x: 0, y: 0, label: 'a' },
    b: { type: 'db', x: 300, y: 0, label: 'b' },
  },
  edges: { e1: { from: 'a', to: 'b', fromSide: 'right', toSide: 'left' } },
  meta: { createdAt: '2024-01-01T00:00:00.000Z', modifiedAt: '2024-01-01T00:00:00.000Z' },
};

let unregister: () => void;
let account: AccountGate & { opened: number };

function press(key: string, mods: { mod?: boolean; shift?: boolean } = {}, target: EventTarget = document.body) {
  const e = new KeyboardEvent('keydown', {
    key,
    ctrlKey: mods.mod ?? false,
    shiftKey: mods.shift ?? false,
    bubbles: true,
    cancelable: true,
  });
  target.dispatchEvent(e);
  return e;
}

const nodeCount = () => Object.keys(useDoc.getState().doc.nodes).length;

beforeEach(() => {
  useDoc.getState().replaceDoc(base);
  useDoc.getState().setMulti(null);
  useUi.getState().setPage('editor');
  useUi.getState().setClipboard(null);
  account = { opened: 0, signedIn: () => false, openSignIn: () => void account.opened++ };
  unregister = registerKeymap(account);
});
afterEach(() => {
  unregister();
  usePrompt.getState().finish(null);
  document.body.innerHTML = '';
});

describe('editor rules', () => {
  it('deletes the selection, and leaves Backspace to the browser when nothing is selected', () => {
    expect(press('Backspace').defaultPrevented).toBe(false);
    useDoc.getState().select({ kind: 'node', id: 'a' });
    expect(press('Backspace', { mod: true }).defaultPrevented).toBe(true);
    expect(Object.keys(useDoc.getState().doc.nodes)).toEqual(['b']);
  });

  it('undoes with Mod+Z and redoes with Mod+Shift+Z, only on the editor page', () => {
    useDoc.getState().select({ kind: 'node', id: 'a' });
    press('Delete');
    press('z', { mod: true });
    expect(nodeCount()).toBe(2);
    press('Z', { mod: true, shift: true });
    expect(nodeCount()).toBe(1);
    useUi.getState().setPage('home');
    expect(press('z', { mod: true }).defaultPrevented).toBe(false);
    expect(nodeCount()).toBe(1);
  });

  it('copies, pastes at growing counts and cuts through the in-app clipboard', () => {
    expect(press('c', { mod: true }).defaultPrevented).toBe(false);
    expect(useUi.getState().clipboard).toBeNull();
    expect(press('v', { mod: true }).defaultPrevented).toBe(false);
    useDoc.getState().select({ kind: 'node', id: 'a' });
    expect(press('c', { mod: true }).defaultPrevented).toBe(true);
    press('v', { mod: true });
    press('v', { mod: true });
    press('v', { mod: true });
    expect(nodeCount()).toBe(5);
    expect(useUi.getState().clipboard!.pastes).toBe(3);
    useDoc.getState().select({ kind: 'node', id: 'b' });
    press('x', { mod: true });
    expect(useDoc.getState().doc.nodes.b).toBeUndefined();
    expect(useUi.getState().clipboard!.pastes).toBe(0);
  });

  it('duplicates a selected node, selects all and toggles the panels', () => {
    useDoc.getState().select({ kind: 'node', id: 'a' });
    press('d', { mod: true });
    expect(nodeCount()).toBe(3);
    press('a', { mod: true });
    expect(useDoc.getState().multi!.nodes).toHaveLength(3);
    const { paletteOpen, inspectorOpen } = useUi.getState();
    expect(press('[').defaultPrevented).toBe(true);
    press(']');
    expect([useUi.getState().paletteOpen, useUi.getState().inspectorOpen]).toEqual([!paletteOpen, !inspectorOpen]);
    press('[');
    press(']');
  });

  it('fits the view with F and Shift+F but not with Mod+F', () => {
    const el = document.createElement('div');
    el.getBoundingClientRect = () => ({ left: 0, top: 0, width: 1000, height: 700 }) as DOMRect;
    useUi.getState().setViewportEl(el);
    useUi.getState().setView({ x: 0, y: 0, z: 1 });
    expect(press('f', { mod: true }).defaultPrevented).toBe(false);
    expect(useUi.getState().view).toEqual({ x: 0, y: 0, z: 1 });
    press('F', { shift: true });
    expect(useUi.getState().view.z).toBeCloseTo(Math.min(1000 / 630, 700 / 280));
    useUi.getState().setViewportEl(null);
  });

  it('clears transient state and both selections on Escape', () => {
    useDoc.getState().setMulti({ nodes: ['a'], edges: [], texts: [], boxes: [] });
    useUi.getState().setEditing({ kind: 'node', id: 'a' });
    useUi.getState().setFlowRec('f1');
    useUi.getState().setCtx({ x: 1, y: 1, target: { kind: 'canvas', wx: 0, wy: 0 } });
    press('Escape');
    expect(useDoc.getState().multi).toBeNull();
    const ui = useUi.getState();
    expect([ui.editing, ui.flowRec, ui.ctx, ui.pending, ui.reconnect]).toEqual([null, null, null, null, null]);
  });
});

describe('when the editor rules stay quiet', () => {
  it.each([
    ['f', 'fits the view'],
    ['[', 'closes the palette'],
    ['Backspace', 'deletes'],
  ])('typing %s in a text field never %s', (key) => {
    const input = document.createElement('input');
    document.body.append(input);
    useDoc.getState().select({ kind: 'node', id: 'a' });
    const palette = useUi.getState().paletteOpen;
    const view = useUi.getState().view;
    expect(press(key, {}, input).defaultPrevented).toBe(false);
    expect([nodeCount(), useUi.getState().paletteOpen, useUi.getState().view]).toEqual([2, palette, view]);
  });

  it('leaves the canvas selection alone while a dialog is open', async () => {
    useDoc.getState().select({ kind: 'node', id: 'a' });
    void usePrompt.getState().open({ kind: 'confirm', title: 'Sure?' });
    const button = document.createElement('button');
    document.body.append(button);
    press('Backspace', {}, button);
    press('z', { mod: true }, button);
    expect(nodeCount()).toBe(2);
  });

  it('skips keys an inner handler has already claimed', () => {
    const inner = document.createElement('div');
    inner.addEventListener('keydown', (e) => e.preventDefault());
    document.body.append(inner);
    useDoc.getState().select({ kind: 'node', id: 'a' });
    press('Delete', {}, inner);
    expect(nodeCount()).toBe(2);
  });

  it.each([
    [document.createElement('textarea'), true],
    [document.createElement('select'), true],
    [Object.assign(document.createElement('input'), { type: 'checkbox' }), false],
    [Object.assign(document.createElement('div'), { contentEditable: 'true' }), true],
    [document.createElement('button'), false],
  ])('isEditableTarget(%s) is %s', (el, editable) => {
    expect(isEditableTarget(el)).toBe(editable);
  });
});

describe('anywhere', () => {
  it('Mod+K focuses the palette search and Mod+O asks a signed-out user to sign in', () => {
    useUi.getState().setPage('home');
    const search = Object.assign(document.createElement('input'), { id: 'palette-search' });
    document.body.append(search);
    expect(press('k', { mod: true }).defaultPrevented).toBe(true);
    expect(document.activeElement).toBe(search);
    expect(press('o', { mod: true }).defaultPrevented).toBe(true);
    expect(account.opened).toBe(1);
    expect(useUi.getState().page).toBe('home');
  });

  it('Mod+O takes a signed-in user home', () => {
    account.signedIn = () => true;
    press('o', { mod: true });
    expect(useUi.getState().page).toBe('home');
    expect(account.opened).toBe(0);
  });
});

describe('on a mindmap document', () => {
  const map: Document = {
    ...base,
    id: 'mm',
    kind: 'mindmap',
    mind: { r: { text: 'Central topic', parent: null, order: 0 }, c: { text: 'child', parent: 'r', order: 1 } },
  };

  it('leaves a leftover multi-selection and the panel keys alone, and still undoes and redoes', () => {
    useDoc.getState().replaceDoc(map);
    useDoc.getState().setMulti({ nodes: ['a'], edges: [], texts: [], boxes: [] });
    const palette = useUi.getState().paletteOpen;
    for (const key of ['Backspace', 'Delete', '[', ']', 'f']) expect(press(key).defaultPrevented).toBe(false);
    expect(press('a', { mod: true }).defaultPrevented).toBe(false);
    expect(nodeCount()).toBe(2);
    expect(useUi.getState().paletteOpen).toBe(palette);

    useDoc.getState().snapshot();
    useDoc.getState().renameMindNode('c', 'renamed');
    expect(press('z', { mod: true }).defaultPrevented).toBe(true);
    expect(useDoc.getState().doc.mind!.c.text).toBe('child');
    press('z', { mod: true, shift: true });
    expect(useDoc.getState().doc.mind!.c.text).toBe('renamed');
  });
});
