// @vitest-environment happy-dom
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { AiSettingsPanel } from '../AiSettingsPanel';
import { useDoc } from '../../store/useDoc';
import { briefDoc } from '../testing/testSupport';
import { useCopilot, type CopilotMessage } from './useCopilot';
import { CopilotPanel, copilotChat } from './CopilotPanel';
import { CopilotHero } from './CopilotHero';

const approaches: CopilotMessage = {
  kind: 'approaches',
  requirement: 'r',
  approaches: [
    { id: 'a', title: '**Event** driven', summary: 'Queues.', tradeoffs: ['+ spikes', ' - eventual'] },
    { id: 'b', title: 'Monolith', summary: 'One.' },
  ],
  selected: ['a', 'b'],
  built: false,
};
const proposal = (state: 'pending' | 'kept' | 'discarded', counts = { added: 2, changed: 0, removed: 1, dropped: 3 }): CopilotMessage => ({ kind: 'proposal', note: 'Did **it**.', ...counts, state });

// The open panel's module is loaded before the first render: these tests are about the chat.
beforeAll(async () => void (await copilotChat.load()));

beforeEach(() => {
  useDoc.getState().replaceDoc(briefDoc({ nodes: { a: { type: 'server', label: 'A', x: 0, y: 0 } } }));
  useCopilot.setState({ open: true, busy: false, messages: [], history: [], pending: null, kept: [] });
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe('CopilotPanel', () => {
  it('shows model text without its ** marks, cards with pros and cons, and the build button for the selection', () => {
    useCopilot.setState({ messages: [{ kind: 'text', text: 'One **clear** way' }, approaches] });
    render(<CopilotPanel />);
    expect(screen.getByText('One clear way').className).toBe('cop-msg cop-ai');
    expect([...document.querySelectorAll('.cop-card b')].map((b) => b.textContent)).toEqual(['Event driven', 'Monolith']);
    expect(document.querySelector('.cop-pro')!.textContent).toBe('+ spikes');
    expect(document.querySelector('.cop-con')!.textContent).toBe(' - eventual');
    expect(document.querySelectorAll('.cop-card-on')).toHaveLength(2);
    expect(screen.getByRole('button', { name: 'Build 2 designs (as tabs)' })).toBeTruthy();
  });

  it.each([
    ['pending', ['＋2 added', '−1 removed', "3 couldn't apply"], 'shown as a diff on the canvas', true],
    // Restored after a reload: the undo history no longer holds it.
    ['kept', ['＋2 added', '−1 removed', "3 couldn't apply"], '✓ applied', false],
    ['discarded', ['＋2 added', '−1 removed', "3 couldn't apply"], 'discarded', false],
  ] as const)('a %s proposal shows its pills, its hint and buttons only while pending', (state, pills, hint, buttons) => {
    useCopilot.setState({ messages: [proposal(state)] });
    render(<CopilotPanel />);
    expect([...document.querySelectorAll('.cop-pill')].map((p) => p.textContent)).toEqual(pills);
    expect(document.querySelector('.cop-hint')!.textContent).toBe(hint);
    expect(!!document.querySelector('.cop-keep')).toBe(buttons);
    expect(screen.getByText('Did it.')).toBeTruthy();
  });

  it.each([
    ['Linux x86_64', '✓ applied (Ctrl+Z undoes the whole turn)'],
    ['MacIntel', '✓ applied (⌘Z undoes the whole turn)'],
  ])('a kept proposal names the undo key on %s until the undo history no longer holds it', (platform, hint) => {
    vi.stubGlobal('navigator', { platform, userAgent: '' });
    const base = useDoc.getState().doc;
    const next = { ...base, name: 'proposal' };
    useDoc.getState().commitDoc(next);
    useCopilot.setState({ messages: [proposal('kept')], kept: [{ at: 0, base, next }] });
    render(<CopilotPanel />);
    const shown = () => document.querySelector('.cop-hint')!.textContent;
    expect(shown()).toBe(hint);
    act(() => useDoc.getState().replaceDoc(next));
    expect(shown()).toBe('✓ applied');
  });

  it('disables the input, send, build, Keep and Discard while busy', () => {
    useCopilot.setState({ busy: true, messages: [approaches, proposal('pending'), { kind: 'status', text: 'designing…' }] });
    render(<CopilotPanel />);
    for (const sel of ['textarea', '.cop-send', '.cop-build', '.cop-keep', '.cop-discard']) {
      expect((document.querySelector(sel) as HTMLButtonElement).disabled).toBe(true);
    }
  });

  it('sends on Enter, trims, empties the field, and keeps the keys from the editor', () => {
    const send = vi.fn(async () => undefined);
    useCopilot.setState({ send });
    const onWindowKey = vi.fn();
    window.addEventListener('keydown', onWindowKey);
    render(<CopilotPanel />);
    const input = screen.getByLabelText('message the copilot') as HTMLTextAreaElement;
    expect(input.placeholder).toBe('tell me what to change or ask about this diagram…');
    fireEvent.change(input, { target: { value: '  add a cache  ' } });
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(send).toHaveBeenCalledWith('add a cache');
    expect(input.value).toBe('');
    expect(onWindowKey).not.toHaveBeenCalled();
    window.removeEventListener('keydown', onWindowKey);
  });

  it('closed, shows a restore button counting the messages without the status line', () => {
    useCopilot.setState({ open: false, messages: [{ kind: 'you', text: 'x' }, { kind: 'error', text: 'y' }, { kind: 'status', text: 'z' }] });
    render(<CopilotPanel />);
    expect(document.querySelector('.cop-pill-count')!.textContent).toBe('2');
    fireEvent.click(screen.getByTitle('reopen the copilot chat'));
    expect(useCopilot.getState().open).toBe(true);
  });
});

describe('CopilotHero', () => {
  it('shows only on a canvas without nodes, notes and boxes while the panel is closed', () => {
    useCopilot.setState({ open: false });
    useDoc.getState().replaceDoc(briefDoc({ texts: { t: { x: 0, y: 0, text: 'note' } } }));
    const { rerender } = render(<CopilotHero />);
    expect(document.querySelector('.cop-hero')).toBeNull();
    useDoc.getState().replaceDoc(briefDoc());
    rerender(<CopilotHero />);
    expect(document.querySelector('.cop-hero')).not.toBeNull();
  });
});

describe('the copilot header', () => {
  it('names the provider a settings form elsewhere saved, at once', async () => {
    localStorage.clear();
    render(
      <>
        <CopilotPanel />
        <AiSettingsPanel onClose={() => undefined} />
      </>,
    );
    const header = () => document.querySelector('.cop-provider-btn')!.textContent;
    expect(header()).toBe('⚙ local model');
    const other = document.querySelector('.ai-cfg') as HTMLElement;
    fireEvent.click(within(other).getByText('My own API key'));
    fireEvent.click(within(other).getByText('save'));
    await waitFor(() => expect(header()).toBe('⚙ your key'));
  });
});
