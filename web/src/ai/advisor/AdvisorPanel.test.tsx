// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { makeDoc, node } from '../../store/testDoc';
import { useDoc } from '../../store/useDoc';
import { useUi } from '../../store/useUi';
import type { AdvisorCard } from '..';
import { AdvisorPanel } from './AdvisorPanel';
import { toggleAdvisor } from './advisorToggle';
import { useAdvisor } from './useAdvisor';

const MODIFIED = '2024-03-03T00:00:00.000Z';
const card = (id: string, extra: Partial<AdvisorCard> = {}): AdvisorCard => ({
  id, category: 'gap', title: `Title ${id}`, why: `why ${id}`, anchors: ['db'], state: 'open', messages: [], ...extra,
});
const cardEl = (id: string) => screen.getByText(`Title ${id}`).closest('.adv-card') as HTMLElement;
const decisions = () => Object.values(useDoc.getState().doc.decisions ?? {});

function show(cards: AdvisorCard[], extra: object = {}) {
  useDoc.getState().replaceDoc(
    makeDoc({ id: 'doc-p', nodes: { db: node(0, 0, { label: 'Orders DB' }), api: node(200, 0, { label: 'API' }) }, meta: { createdAt: MODIFIED, modifiedAt: MODIFIED } }),
  );
  useAdvisor.setState({ loadedFor: null, cards: [], discuss: [], error: null, tab: 'review' });
  useAdvisor.getState().setOpen(true);
  useAdvisor.setState({ cards, ...extra });
  render(<AdvisorPanel />);
}

beforeEach(() => localStorage.clear());
afterEach(cleanup);

describe('review cards', () => {
  it('draws category, title, chips and, once closed, a state chip; a declined card fades, stops counting and has no save button', () => {
    show([card('a'), card('b', { anchors: ['gone', 'db'] })]);
    expect(cardEl('a').querySelector('.adv-cat-gap')!.textContent).toBe('gap');
    expect([...cardEl('b').querySelectorAll('.adv-anchor')].map((c) => c.textContent)).toEqual(['gone', 'Orders DB']);

    fireEvent.click(cardEl('a').querySelector('button[title="not relevant — won\'t be raised again for this review"]')!);
    expect(cardEl('a').className).toBe('adv-card adv-card-declined');
    expect(cardEl('a').querySelector('.adv-state')!.textContent).toBe('declined');
    expect(cardEl('a').querySelector('.adv-actions')).toBeNull();
    expect(cardEl('a').textContent).not.toContain('save as decision');

    fireEvent.click(screen.getAllByText('✓ applied')[0]);
    // A deleted first anchor is named by its id.
    expect(cardEl('b').querySelector('.adv-save')!.textContent).toBe('💾 save as decision on “gone”');
    expect(cardEl('b').querySelector('.adv-thread')).toBeNull();
  });

  it('hovering a card or a chip glows its anchors; a chip click selects the node', () => {
    show([card('a', { anchors: ['db', 'api'] })]);
    fireEvent.pointerEnter(cardEl('a'));
    expect(useAdvisor.getState().glow).toEqual(['db', 'api']);
    fireEvent.pointerLeave(cardEl('a'));
    expect(useAdvisor.getState().glow).toEqual([]);
    fireEvent.click(screen.getByText('API'));
    expect(useDoc.getState().selection).toEqual({ kind: 'node', id: 'api' });
  });

  it('saves an adapted card as a decision on its first anchor with the composed text, and selects the node', () => {
    show([card('a', { messages: [{ who: 'you', text: 'no budget' }, { who: 'ai', text: 'use a read replica' }] })]);
    fireEvent.click(screen.getByText('mark adapted ✓'));
    fireEvent.click(screen.getByText('💾 save as decision on “Orders DB”'));
    expect(decisions()).toEqual([
      expect.objectContaining({
        target: 'db', kind: 'node', author: '✦ advisor thread',
        text: '✦ AI advice adapted: Title a. Constraint: no budget Resolution: use a read replica',
      }),
    ]);
    expect(useDoc.getState().selection).toEqual({ kind: 'node', id: 'db' });
    useDoc.getState().undo();
    expect(decisions()).toEqual([]);
  });

  it('folds the constraint into the intent in one undo step', () => {
    const thread = [{ who: 'you' as const, text: 'EU data only' }, { who: 'ai' as const, text: 'ok' }];
    show([card('a', { messages: thread })]);
    fireEvent.click(screen.getByText('+ add constraint to intent'));
    expect(useDoc.getState().doc.purpose).toBe('Constraint: EU data only');
    fireEvent.click(screen.getByText('+ add constraint to intent'));
    expect(useDoc.getState().doc.purpose).toBe('Constraint: EU data only\nConstraint: EU data only');
    useDoc.getState().undo();
    expect(useDoc.getState().doc.purpose).toBe('Constraint: EU data only');
    useDoc.getState().undo();
    expect(useDoc.getState().doc.purpose).toBeUndefined();
  });

  it('the thread toggles from its button, and adapted actions need an advisor answer', () => {
    show([card('a'), card('b', { messages: [{ who: 'you', text: 'hm' }] })]);
    expect(cardEl('a').querySelector('.adv-thread')).toBeNull();
    fireEvent.click(screen.getByText('💬 reply'));
    expect(cardEl('a').querySelector('input')!.getAttribute('placeholder')).toBe('push back, add constraints, ask why…');
    expect(cardEl('b').querySelector('.adv-thread')).not.toBeNull();
    expect(screen.getByText('💬 thread (1)')).toBeTruthy();
    expect(screen.queryByText('mark adapted ✓')).toBeNull();
  });

  it('Enter sends the trimmed reply once and empties the field; blank text and an awaited reply send nothing', () => {
    const sendReply = vi.fn(async () => undefined);
    show([card('a'), card('b')]);
    const real = useAdvisor.getState().sendReply;
    useAdvisor.setState({ sendReply });
    fireEvent.click(screen.getAllByText('💬 reply')[0]);
    const field = cardEl('a').querySelector('input')!;
    fireEvent.change(field, { target: { value: '   ' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    fireEvent.change(field, { target: { value: '  no Kafka  ' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(sendReply.mock.calls).toEqual([['a', 'no Kafka']]);
    expect(field.value).toBe('');
    act(() => useAdvisor.setState({ threadBusy: 'a' }));
    expect([field.disabled, cardEl('a').querySelector('.adv-thinking')?.textContent]).toEqual([true, '✦ thinking…']);
    useAdvisor.setState({ sendReply: real, threadBusy: null });
  });

  it('model text is drawn as text', () => {
    show([card('a', { why: '<img src=x onerror=alert(1)>' })]);
    expect(cardEl('a').querySelector('img')).toBeNull();
    expect(cardEl('a').querySelector('.adv-why')!.textContent).toBe('<img src=x onerror=alert(1)>');
  });
});

describe('provenance and run button', () => {
  it('warns once the diagram changed after the review', () => {
    show([card('a')], { reviewedAt: MODIFIED, reviewedInputs: 'inputs: 0 purposes + 0 flows + 0 deterministic findings' });
    expect(document.querySelector('.adv-prov')!.textContent).toBe('inputs: 0 purposes + 0 flows + 0 deterministic findings');
    expect(document.querySelector('.adv-run')!.textContent).toBe('✦ Re-run review');
    act(() => useDoc.getState().renameNode('db', 'Main DB'));
    expect(document.querySelector('.adv-prov')!.textContent).toBe(
      '⚠ diagram changed since this review — re-run for fresh advice · inputs: 0 purposes + 0 flows + 0 deterministic findings',
    );
  });

  it('labels the run while busy and shows the tip without intent', () => {
    show([], { busy: true, reviewedInputs: 'inputs: x' });
    const run = document.querySelector('.adv-run') as HTMLButtonElement;
    expect([run.textContent, run.disabled]).toEqual(['✦ reviewing… (local model, may take a minute)', true]);
    expect(document.querySelector('.adv-prov')).toBeNull();
    expect(screen.getByText(/^tip: fill in the/).textContent).toContain('architecture intent (click empty canvas)');
  });
});

describe('discussion', () => {
  it('shows answers with chips and promotes one into a card', () => {
    show([], { tab: 'discuss', discuss: [{ who: 'you', text: 'split?' }, { who: 'ai', text: 'Yes, the DB.', anchors: ['db'] }] });
    expect(screen.getByText('✦ advisor')).toBeTruthy();
    expect(screen.getByText('Orders DB').className).toBe('adv-anchor');
    fireEvent.click(screen.getByText('⤴ promote to review card'));
    expect(document.querySelector('.adv-tab-on')!.textContent).toBe('✦ Review');
    expect(screen.getByText('split?').className).toBe('adv-title');
    expect(useAdvisor.getState().cards[0]).toMatchObject({ category: 'discussion', title: 'split?', anchors: ['db'] });
  });
});

describe('the panel switch', () => {
  it('opens the inspector with the advisor and closes from ×', () => {
    useAdvisor.getState().setOpen(false);
    if (useUi.getState().inspectorOpen) useUi.getState().toggleInspector();
    toggleAdvisor();
    expect([useAdvisor.getState().open, useUi.getState().inspectorOpen]).toEqual([true, true]);
    render(<AdvisorPanel />);
    fireEvent.click(screen.getByTitle('close advisor'));
    expect(useAdvisor.getState().open).toBe(false);
  });
});
