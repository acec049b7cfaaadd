// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { stringifyDocument, type Box, type Document, type Edge, type Text } from '@vantrel/document';
import { edge, makeDoc, node } from '../store/testDoc';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { modKeyHint } from '../shared/keyHint';
import { Inspector } from './Inspector';

/** The open document as it is written to a file. */
const exported = (): Document => JSON.parse(stringifyDocument(useDoc.getState().doc));
const steps = () => useDoc.getState().past.length;
const press = (name: string | RegExp) => fireEvent.click(screen.getByRole('button', { name }));
const type = (el: HTMLElement, value: string) => fireEvent.change(el, { target: { value } });
const slider = (label: string) => screen.getByLabelText(label) as HTMLInputElement;

function open(parts: Partial<Document>, selection: Parameters<ReturnType<typeof useDoc.getState>['select']>[0]) {
  useDoc.getState().replaceDoc(makeDoc({ nodes: { a: node(0, 0, { label: 'api' }), b: node(300, 0, { label: 'db' }) }, ...parts }));
  useDoc.getState().select(selection);
  render(<Inspector />);
}

beforeEach(() => useUi.setState({ lab: { ...useUi.getState().lab, open: false }, diffView: null, clipboard: null }));
afterEach(cleanup);

describe('connection form', () => {
  const openEdge = (extra: Partial<Edge> = {}) => open({ edges: { e: edge('a', 'b', extra) } }, { kind: 'edge', id: 'e' });
  const stored = () => exported().edges.e;

  it('names its ends and stores motion as animated and speed, mid and static as absent members', () => {
    openEdge();
    expect(screen.getByText('api → db')).toBeTruthy();
    const cases: Array<[string, Partial<Edge>]> = [
      ['» mid', { animated: true }],
      ['»» fast', { animated: true, flowSpeed: 'fast' }],
      ['› slow', { animated: true, flowSpeed: 'slow' }],
      ['» mid', { animated: true }],
      ['— static', {}],
    ];
    for (const [label, members] of cases) {
      press(label);
      const { animated, flowSpeed } = stored();
      expect(JSON.parse(JSON.stringify({ animated, flowSpeed }))).toEqual(members);
    }
    expect(steps()).toBe(cases.length);
  });

  it.each<[string, string, keyof Edge, unknown]>([
    ['bold', 'regular', 'labelWeight', 'bold'],
    ['∿ curved', '⌐ ortho', 'curve', 'curved'],
    ['╌╌ dashed', '── solid', 'style', 'dashed'],
    ['↔ both ways', '→ one-way', 'dir', 'both'],
  ])('%s stores its key, %s removes it again', (on, off, key, value) => {
    openEdge();
    press(on);
    expect(stored()[key]).toBe(value);
    press(off);
    expect(key in stored()).toBe(false);
    expect(steps()).toBe(2);
  });

  it('keeps a purpose of blanks, removes only the empty text, and takes one undo step per focus', () => {
    openEdge();
    const purpose = screen.getByLabelText('connection purpose');
    fireEvent.focus(purpose);
    type(purpose, '   ');
    expect(stored().notes).toBe('   ');
    type(purpose, '');
    expect('notes' in stored()).toBe(false);
    const label = screen.getByLabelText('connection label');
    fireEvent.focus(label);
    for (const text of ['R', 'RE', 'REST']) type(label, text);
    expect(stored().label).toBe('REST');
    expect(steps()).toBe(2);
  });

  it('draws nothing for an edge that is gone', () => {
    open({}, { kind: 'edge', id: 'gone' });
    expect(document.querySelector('.inspector')!.textContent).toBe('');
  });
});

describe('note form', () => {
  const openText = (extra: Partial<Text> = {}) => open({ texts: { t: { x: 0, y: 0, text: 'hello', ...extra } } }, { kind: 'text', id: 't' });
  const stored = () => exported().texts!.t;

  it('stores the font size, 13 as absent, one undo step per pointer press', () => {
    openText({ size: 20 });
    const size = slider('font size');
    fireEvent.pointerDown(size);
    type(size, '30');
    type(size, '13');
    expect('size' in stored()).toBe(false);
    expect(screen.getByText('13px')).toBeTruthy();
    fireEvent.pointerDown(size);
    type(size, '44');
    expect(stored().size).toBe(44);
    expect(steps()).toBe(2);
  });

  it('records one undo step per key press on the slider, a held key included', () => {
    openText();
    const size = slider('font size');
    fireEvent.keyDown(size, { key: 'ArrowRight' });
    type(size, '14');
    fireEvent.keyDown(size, { key: 'ArrowRight', repeat: true });
    type(size, '15');
    fireEvent.keyDown(size, { key: 'Tab' });
    expect(steps()).toBe(1);
    fireEvent.keyDown(size, { key: 'End' });
    type(size, '44');
    expect(steps()).toBe(2);
    expect(stored().size).toBe(44);
  });

  it('weight and typeface store bold and mono, their defaults as absent', () => {
    openText();
    press('Bold');
    press('Mono');
    expect(stored()).toMatchObject({ weight: 'bold', font: 'mono' });
    press('Regular');
    press('Sans');
    expect(stored()).toEqual({ x: 0, y: 0, text: 'hello' });
  });
});

describe('box form', () => {
  const openBox = (extra: Partial<Box> = {}) => open({ boxes: { x: { x: -10, y: -10, w: 480.4, h: 299.6, ...extra } } }, { kind: 'box', id: 'x' });
  const stored = () => exported().boxes!.x;

  it('reads the default fill as 16% and always stores the opacity, the default and 0 included', () => {
    openBox();
    expect(screen.getByText('480 × 300 — components inside move with it')).toBeTruthy();
    expect(screen.getByText('16%')).toBeTruthy();
    const fill = slider('fill transparency');
    fireEvent.pointerDown(fill);
    type(fill, '20');
    type(fill, '8');
    expect(stored().opacity).toBe(0.08);
    type(fill, '0');
    expect(stored().opacity).toBe(0);
    expect(screen.getByText('transparent')).toBeTruthy();
    type(fill, '50');
    expect(screen.getByText('100%')).toBeTruthy();
    expect(steps()).toBe(1);
  });

  it('collapses and offers the expansion with the member count, 0 without members', () => {
    openBox();
    press('⊟ Collapse to one node');
    expect(stored()).toMatchObject({ collapsed: true, members: ['a', 'b'] });
    press('⊞ Expand group (2 inside)');
    expect('collapsed' in stored()).toBe(false);
    cleanup();
    openBox({ collapsed: true });
    expect(screen.getByRole('button', { name: '⊞ Expand group (0 inside)' })).toBeTruthy();
  });

  it('keeps a purpose of blanks and stores label weight and border', () => {
    openBox();
    type(screen.getByLabelText('box purpose'), '  ');
    press('bold');
    press('╌╌ dashed');
    expect(stored()).toMatchObject({ notes: '  ', labelWeight: 'bold', style: 'dashed' });
  });
});

describe('multiple-selection summary', () => {
  it('counts what is still in the document, copies it and deletes it', () => {
    useDoc.getState().replaceDoc(makeDoc({ nodes: { a: node(0, 0), b: node(300, 0) }, edges: { e: edge('a', 'b') } }));
    useDoc.getState().setMulti({ nodes: ['a', 'b', 'gone'], edges: ['e'], texts: ['old'], boxes: [] });
    render(<Inspector />);
    expect(screen.getByText('3 items selected')).toBeTruthy();
    expect(screen.getByText('2 components · 1 arrows · 0 boxes · 0 notes')).toBeTruthy();
    press(`Copy (${modKeyHint('C')})`);
    expect(useDoc.getState().multi).toEqual({ nodes: ['a', 'b'], edges: ['e'], texts: [], boxes: [] });
    expect(useUi.getState().clipboard!.payload).toMatchObject({ kind: 'fragment', nodes: { a: {}, b: {} }, texts: {} });
    press('Delete');
    expect(exported().nodes).toEqual({});
    expect(useDoc.getState().multi).toBeNull();
  });

  it('shows the document sheet when none of the selected ids is left', () => {
    useDoc.getState().replaceDoc(makeDoc({ nodes: {} }));
    useDoc.getState().setMulti({ nodes: ['gone'], edges: [], texts: [], boxes: [] });
    render(<Inspector />);
    expect(document.querySelector('.inspector')!.getAttribute('data-route')).toBe('document');
  });
});

describe('document sheet', () => {
  it('shows purpose, risk report, flows, assumption register and shortcuts in that order', () => {
    const nodes = { u: node(0, 0, { type: 'user' }), a: node(300, 0, { type: 'database', contract: { serviceTimeMs: { value: 9, prov: 'assumed' } } }) };
    open({ nodes, edges: { e: edge('u', 'a') } }, null);
    const labels = [...document.querySelectorAll('.sec-label')].map((l) => l.textContent);
    expect(labels[0]).toBe('ARCHITECTURE INTENT — WHAT IS THIS SYSTEM?');
    expect(labels[1]).toBe('RISK REPORT — 1 CRITICAL');
    expect(labels.slice(2)).toEqual(['FLOWS & GUARANTEES', 'ASSUMPTION REGISTER', 'SHORTCUTS']);
    expect(screen.getByText('1 assumed')).toBeTruthy();
    expect((document.querySelector('.asm-fill') as HTMLElement).style.width).toBe('12%');
    const shortcuts = [...document.querySelectorAll('.shortcuts li')].map((l) => l.textContent);
    expect(shortcuts[7]).toBe('[ / ] collapse panels');
    expect(shortcuts).toHaveLength(13);
  });

  it.each([
    ['Linux x86_64', ['Ctrl+K search components', 'Ctrl+Z undo · Ctrl+Shift+Z redo'], 'Ctrl+C copy · Ctrl+X cut · Ctrl+V paste'],
    ['MacIntel', ['⌘K search components', '⌘Z undo · ⇧⌘Z redo'], '⌘C copy · ⌘X cut · ⌘V paste'],
  ])('on %s the shortcuts name the platform\'s modifier', (platform, first, clipboard) => {
    vi.spyOn(navigator, 'platform', 'get').mockReturnValue(platform);
    onTestFinished(() => void vi.restoreAllMocks());
    open({ nodes: { u: node(0, 0, { type: 'user' }) }, edges: {} }, null);
    const shortcuts = [...document.querySelectorAll('.shortcuts li')].map((l) => l.textContent);
    expect(shortcuts.slice(0, 2)).toEqual(first);
    expect(shortcuts[4]).toBe(clipboard);
  });

  it('selects the node of a risk row that is clicked', async () => {
    open({ nodes: { u: node(0, 0, { type: 'user' }), a: node(300, 0, { type: 'database' }) }, edges: { e: edge('u', 'a') } }, null);
    fireEvent.click(await screen.findByText('Single point of failure'));
    expect(useDoc.getState().selection).toEqual({ kind: 'node', id: 'a' });
  });

  it('stores the purpose with one undo step per focus, the empty text as absent', () => {
    open({}, null);
    const purpose = screen.getByLabelText('architecture intent');
    fireEvent.focus(purpose);
    type(purpose, 'Checkout');
    expect(exported().purpose).toBe('Checkout');
    type(purpose, '');
    expect('purpose' in exported()).toBe(false);
    expect(steps()).toBe(1);
  });
});

describe('diff panel', () => {
  it('lists added, removed and changed elements under their sections, named from the right document', () => {
    const base = makeDoc({
      nodes: { a: node(0, 0, { label: 'api' }), gone: node(0, 0, { label: 'legacy' }) },
      edges: { e: edge('a', 'gone') },
      texts: { t: { x: 0, y: 0, text: 'a note that is longer than twenty-eight characters' } },
    });
    useDoc.getState().replaceDoc(makeDoc({
      nodes: { a: node(50, 50, { label: 'api v2' }), n: node(0, 0, { label: '' }) },
      edges: {},
      boxes: { b: { x: 0, y: 0, w: 10, h: 10 } },
      texts: { t: { x: 99, y: 0, text: 'a note that is longer than twenty-eight characters' } },
    }));
    useUi.getState().setDiffView({ name: 'v1', base });
    render(<Inspector />);
    expect(screen.getByText('Diff vs “v1”')).toBeTruthy();
    const sections = [...document.querySelectorAll('.diff-panel section')].map((s) => [
      s.querySelector('.sec-label')!.textContent,
      [...s.querySelectorAll('.diff-row')].map((r) => r.textContent),
    ]);
    expect(sections).toEqual([
      ['COMPONENTS', ['added n', 'removed legacy', 'changed api v2']],
      ['CONNECTIONS', ['removed api → legacy']],
      ['GROUPS', ['added box']],
    ]);
    press('Exit diff');
    expect(useUi.getState().diffView).toBeNull();
  });

  it('shows the identical hint when only positions changed', () => {
    const base = makeDoc({ nodes: { a: node(0, 0) } });
    useDoc.getState().replaceDoc(makeDoc({ nodes: { a: node(80, 80) } }));
    useUi.getState().setDiffView({ name: 'v1', base });
    render(<Inspector />);
    expect(screen.getByText('no architectural differences. (pure position moves don’t count.)')).toBeTruthy();
  });
});
