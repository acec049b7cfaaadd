import { beforeEach, describe, expect, it } from 'vitest';
import { installSession } from '../testing/testSupport';
import { CHAT_KEY, loadCopilotChat } from './copilotChat';

let session: Storage;
beforeEach(() => {
  session = installSession();
});

const stored = (messages: unknown[]) => session.setItem(CHAT_KEY, JSON.stringify({ messages, history: ['h'] }));

const you = { kind: 'you', text: 'hi' };
const approaches = {
  kind: 'approaches',
  requirement: 'r',
  approaches: [{ id: 'a', title: 'Queues', summary: 's', tradeoffs: ['+ spikes'] }],
  selected: ['a'],
  built: false,
};
const proposal = { kind: 'proposal', note: '', added: 1, changed: 0, removed: 0, dropped: 0, state: 'kept' };
const built = { kind: 'built', tabs: [{ id: 'd1', name: 'Shop' }], notes: ['n'] };

describe('loadCopilotChat', () => {
  it('keeps every message the panel can draw', () => {
    const messages = [you, { kind: 'text', text: 't' }, { kind: 'error', text: 'e' }, approaches, proposal, built];
    stored(messages);
    expect(loadCopilotChat()).toEqual({ messages, history: ['h'] });
  });

  it.each<[string, unknown]>([
    ['a "built" message with neither tabs nor notes', { kind: 'built' }],
    ['an "approaches" message without its list', { ...approaches, approaches: undefined }],
    ['a "text" message whose text is a number', { kind: 'text', text: 7 }],
    ['an approach without a title', { ...approaches, approaches: [{ id: 'a', summary: 's' }] }],
    ['a selection that is not a list', { ...approaches, selected: 'a' }],
    ['a proposal whose count is text', { ...proposal, added: '1' }],
    ['a proposal in an unknown state', { ...proposal, state: 'maybe' }],
    ['a built tab without a name', { ...built, tabs: [{ id: 'd1' }] }],
    ['a status line', { kind: 'status', text: 'thinking…' }],
    ['an unknown kind', { kind: 'bogus', text: 'x' }],
    ['no object at all', 'you'],
  ])('drops %s and keeps its neighbours', (_, bad) => {
    stored([you, bad, built]);
    expect(loadCopilotChat().messages).toEqual([you, built]);
  });

  it('shows a proposal left pending as discarded', () => {
    stored([{ ...proposal, state: 'pending' }]);
    expect(loadCopilotChat().messages).toEqual([{ ...proposal, state: 'discarded' }]);
  });
});
