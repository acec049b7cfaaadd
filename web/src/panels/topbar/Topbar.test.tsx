// @vitest-environment happy-dom
import 'fake-indexeddb/auto';
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { staticRisks } from '../../risk';
import { getDoc } from '../../library';
import { SHELL_INTERNALS } from '../../shared/desktopShell';
import { answerMenuActions } from '../../shared/menuActions';
import { makeDoc, node } from '../../store/testDoc';
import { useDoc } from '../../store/useDoc';
import { useUi } from '../../store/useUi';
import { Topbar } from './Topbar';
import { fillTopbarSlot } from './topbarSlots';
import { modKeyHint } from '../../shared/keyHint';

vi.mock('../../shared/usage', () => ({ track: vi.fn(), trackOnce: vi.fn() }));

const shellWindow = window as unknown as Record<string, unknown>;
const titled = (title: string) => document.querySelector(`.topbar [title="${title}"]`);
const menuTexts = () => [...document.querySelectorAll('.dropdown > *')].map((el) => (el.classList.contains('ctx-divider') ? '—' : el.firstChild?.textContent));

beforeEach(() => {
  useDoc.getState().replaceDoc(makeDoc({ id: 'd1', name: 'shop', nodes: { a: node(0, 0), b: node(300, 0) } }));
  useUi.setState({ tabs: [{ id: 'd1', name: 'shop' }], diffView: null, clipboard: null });
});
afterEach(() => {
  cleanup();
  delete shellWindow[SHELL_INTERNALS];
});

describe('Topbar', () => {
  it('renames the document and its tab as one undo step per focus', () => {
    render(<Topbar />);
    const field = screen.getByLabelText('document name');
    fireEvent.focus(field);
    fireEvent.change(field, { target: { value: 'shop v' } });
    fireEvent.change(field, { target: { value: 'shop v2' } });
    expect(useDoc.getState().doc.name).toBe('shop v2');
    expect(useUi.getState().tabs).toEqual([{ id: 'd1', name: 'shop v2' }]);
    useDoc.getState().undo();
    expect(useDoc.getState().doc.name).toBe('shop');
  });

  it('shows the architecture items, and in a mindmap drops them and hides copy and paste', () => {
    const Lab = () => <button>Run</button>;
    fillTopbarSlot('lab', Lab);
    const { rerender } = render(<Topbar />);
    expect(document.querySelector('.chip-counts')?.textContent).toBe('2 nodes · 0 edges');
    expect(titled('fit view (F)')).not.toBeNull();
    expect(screen.queryByText('Run')).not.toBeNull();

    useDoc.getState().replaceDoc({ ...makeDoc({ id: 'm1' }), kind: 'mindmap', mind: { t: { text: 'topic', parent: null, order: 0 } } });
    rerender(<Topbar />);
    expect(document.querySelector('.chip-counts')).toBeNull();
    expect(titled('fit view (F)')).toBeNull();
    expect(screen.queryByText('Run')).toBeNull();
    expect((titled(`copy selection (${modKeyHint('C')})`) as HTMLElement).hidden).toBe(true);
    expect((titled(`paste (${modKeyHint('V')})`) as HTMLElement).hidden).toBe(true);
    expect(screen.getByText('⑂ Versions')).not.toBeNull();
  });

  it('offers Share link on the web and leaves it and its divider out inside the shell', () => {
    const Home = () => <button>Home</button>;
    fillTopbarSlot('home', Home);
    render(<Topbar />);
    fireEvent.click(screen.getByText('File'));
    expect(menuTexts()).toEqual(['Save as .vantrel', 'Open .vantrel…', '—', 'Export JSON', 'Export PNG', 'Export JPG', 'Export SVG', '—', 'Share link']);
    expect(screen.queryByText('Home')).not.toBeNull();
    cleanup();

    shellWindow[SHELL_INTERNALS] = {};
    render(<Topbar />);
    fireEvent.click(screen.getByText('File'));
    expect(menuTexts()).toEqual(['Save as .vantrel', 'Open .vantrel…', '—', 'Export JSON', 'Export PNG', 'Export JPG', 'Export SVG']);
    expect(screen.queryByText('Home')).toBeNull();
  });

  it('saves inside the shell through the desktop menu\'s Save As', () => {
    const asked: string[] = [];
    onTestFinished(answerMenuActions(async (action) => void asked.push(action)));
    shellWindow[SHELL_INTERNALS] = {};
    render(<Topbar />);
    fireEvent.click(screen.getByText('File'));
    fireEvent.click(screen.getByText('Save as .vantrel'));
    expect(asked).toEqual(['menu://save-as']);
  });

  it('closes its menu on a press elsewhere but not on one inside it', () => {
    render(<Topbar />);
    fireEvent.click(screen.getByText('File'));
    fireEvent.pointerDown(screen.getByText('Export PNG'));
    expect(screen.queryByText('Export PNG')).not.toBeNull();
    fireEvent.pointerDown(document.body);
    expect(screen.queryByText('Export PNG')).toBeNull();
  });

  it('copies the selection and pastes it at cascading offsets', () => {
    render(<Topbar />);
    const copy = titled(`copy selection (${modKeyHint('C')})`) as HTMLButtonElement;
    const paste = titled(`paste (${modKeyHint('V')})`) as HTMLButtonElement;
    expect([copy.disabled, paste.disabled]).toEqual([true, true]);
    act(() => useDoc.getState().select({ kind: 'node', id: 'a' }));
    fireEvent.click(copy);
    fireEvent.click(paste);
    fireEvent.click(paste);
    const pasted = Object.entries(useDoc.getState().doc.nodes).filter(([id]) => id !== 'a' && id !== 'b');
    expect(pasted.map(([, n]) => [n.x, n.y]).sort()).toEqual([
      [32, 32],
      [64, 64],
    ]);
  });

  it.each([
    ['on the web it stores the document and shows the landing page', false, false, 'landing', true],
    ['inside the shell it stores the document and stays in the editor', true, false, 'editor', true],
    ['in a shared view it stores nothing', false, true, 'landing', false],
  ])('the wordmark: %s', async (_case, inShell, shareView, page, stored) => {
    if (inShell) shellWindow[SHELL_INTERNALS] = {};
    const id = `wm-${String(inShell)}-${String(shareView)}`;
    useDoc.getState().replaceDoc(makeDoc({ id }));
    useUi.setState({ page: 'editor', shareView });
    render(<Topbar />);
    fireEvent.click(screen.getByTitle('vantrel'));
    expect(useUi.getState().page).toBe(page);
    await act(() => new Promise((r) => setTimeout(r, 30)));
    expect((await getDoc(id)) !== null).toBe(stored);
    useUi.setState({ shareView: false });
  });

  it('opens the risk report from the risk chip', () => {
    const nodes = { a: node(0, 0), b: node(200, 0), c: node(400, 0), d: node(600, 0) };
    useDoc.getState().replaceDoc(makeDoc({ id: 'd2', nodes }));
    const findings = staticRisks(useDoc.getState().doc).length;
    expect(findings).toBeGreaterThan(0);
    useUi.setState({ inspectorOpen: false });
    useDoc.getState().select({ kind: 'node', id: 'a' });
    render(<Topbar />);
    const chip = document.querySelector('.chip-risk') as HTMLElement;
    expect(chip.textContent).toBe(`${findings} ${findings === 1 ? 'risk' : 'risks'}`);
    fireEvent.click(chip);
    expect(useDoc.getState().selection).toBeNull();
    expect(useUi.getState().inspectorOpen).toBe(true);
  });
});
