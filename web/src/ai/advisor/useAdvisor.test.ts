import { beforeEach, describe, expect, it } from 'vitest';
import { useDoc } from '../../store/useDoc';
import { briefDoc, useChatServer } from '../testing/testSupport';
import { advisorKey, loadSnapshot } from './advisorSnapshot';
import { useAdvisor } from './useAdvisor';

const REVIEW = 'You are a senior software architect reviewing';
const THREAD = 'You are a senior architect in a design discussion';
const DISCUSS = 'You are a senior architect answering';

const server = useChatServer();
const n = (label: string, extra: object = {}) => ({ type: 'server', label, x: 0, y: 0, ...extra });
const docA = briefDoc({
  id: 'doc-a',
  purpose: 'Sell books',
  nodes: { api: n('API', { notes: 'takes orders' }), db: n('Orders DB') },
  edges: {},
  flows: { f: { name: 'Checkout', steps: [] } },
  meta: { createdAt: '2024-01-01T00:00:00.000Z', modifiedAt: '2024-02-02T00:00:00.000Z' },
});
const docB = briefDoc({ id: 'doc-b', nodes: { web: n('Web') } });

const reviewReply = (...titles: string[]) => ({
  content: JSON.stringify({ cards: titles.map((title) => ({ category: 'gap', title, why: `why ${title}`, anchors: ['db'] })) }),
});
const adv = () => useAdvisor.getState();
const open = (doc = docA) => {
  useDoc.getState().replaceDoc(doc);
  adv().setOpen(true);
};

beforeEach(() => {
  useAdvisor.setState({ open: false, tab: 'review', loadedFor: null, cards: [], discuss: [], glow: [], error: null });
});

describe('review', () => {
  it('replaces every card, promoted ones and threads included, and records what it was given', async () => {
    open();
    server.chat.script(REVIEW, reviewReply('first'), reviewReply('second', 'third'));
    await adv().runReview();
    const [first] = adv().cards;
    server.chat.script(THREAD, { content: 'a reply' });
    await adv().sendReply(first.id, 'why?');
    server.chat.script(DISCUSS, { content: JSON.stringify({ answer: 'an answer', anchors: ['api'] }) });
    await adv().ask('scale?');
    adv().promote(1);
    expect(adv().cards.map((c) => c.title)).toEqual(['scale?', 'first']);

    await adv().runReview();
    expect(adv().cards.map((c) => [c.title, c.messages.length])).toEqual([['second', 0], ['third', 0]]);
    expect(adv()).toMatchObject({
      busy: false,
      error: null,
      reviewedAt: '2024-02-02T00:00:00.000Z',
      reviewedInputs: 'inputs: intent + 1 purposes + 1 flow + 0 deterministic findings',
    });
    expect(loadSnapshot('doc-a')).toEqual({ cards: adv().cards, reviewedAt: adv().reviewedAt, reviewedInputs: adv().reviewedInputs, discuss: adv().discuss });
  });

  it('shows a failure with the LM Studio hint and keeps the earlier cards', async () => {
    open();
    server.chat.script(REVIEW, reviewReply('kept'), { content: '{"cards": []}' });
    await adv().runReview();
    await adv().runReview();
    expect(adv().cards.map((c) => c.title)).toEqual(['kept']);
    expect(adv().error).toBe('the model returned no suggestions — try again. Is LM Studio running?');
    expect(adv().busy).toBe(false);
  });
});

describe('threads', () => {
  it('sends the earlier thread and the new message once, and appends the answer', async () => {
    open();
    server.chat.script(REVIEW, reviewReply('one'));
    await adv().runReview();
    const id = adv().cards[0].id;
    server.chat.script(THREAD, { content: '  first answer ' }, { content: 'second answer' });
    await adv().sendReply(id, 'no budget');
    await adv().sendReply(id, 'no ops team');
    const sent = server.chat.completions().at(-1)!.messages.slice(1).map((m) => m.content);
    expect(sent.slice(2)).toEqual(['no budget', 'first answer', 'no ops team']);
    expect(adv().cards[0].messages).toEqual([
      { who: 'you', text: 'no budget' }, { who: 'ai', text: 'first answer' },
      { who: 'you', text: 'no ops team' }, { who: 'ai', text: 'second answer' },
    ]);
  });

  it('a failed reply keeps the message and shows the error with the hint', async () => {
    open();
    server.chat.script(REVIEW, reviewReply('one'));
    await adv().runReview();
    const id = adv().cards[0].id;
    server.chat.script(THREAD, { status: 500 });
    await adv().sendReply(id, 'really?');
    expect(adv().cards[0].messages).toEqual([{ who: 'you', text: 'really?' }]);
    expect(adv().error).toMatch(/500.*\. Is LM Studio running\?$/);
    expect(adv().threadBusy).toBeNull();
    expect(loadSnapshot('doc-a').cards[0].messages).toEqual([{ who: 'you', text: 'really?' }]);
  });

  it('ignores blank text and unknown cards', async () => {
    open();
    server.chat.script(REVIEW, reviewReply('one'));
    await adv().runReview();
    await adv().sendReply(adv().cards[0].id, '   ');
    await adv().sendReply('nope', 'hello');
    expect(adv().cards[0].messages).toEqual([]);
    expect(server.chat.completions()).toHaveLength(1);
  });
});

describe('discussion and promotion', () => {
  it('appends questions and anchored answers, and a promoted answer goes in front on the review tab', async () => {
    open();
    server.chat.script(REVIEW, reviewReply('one'));
    await adv().runReview();
    server.chat.script(DISCUSS, { content: JSON.stringify({ answer: 'Split the DB.', anchors: ['Orders DB'] }) });
    adv().setTab('discuss');
    await adv().ask('what breaks first?');
    expect(adv().discuss).toEqual([{ who: 'you', text: 'what breaks first?' }, { who: 'ai', text: 'Split the DB.', anchors: ['db'] }]);
    adv().promote(0);
    expect(adv().cards).toHaveLength(1);
    adv().promote(1);
    adv().promote(1);
    expect(adv().tab).toBe('review');
    expect(adv().cards.map((c) => [c.category, c.title, c.anchors])).toEqual([
      ['discussion', 'what breaks first?', ['db']], ['discussion', 'what breaks first?', ['db']], ['gap', 'one', ['db']],
    ]);
  });
});

describe('per-document state', () => {
  it('opening another document while the panel is open loads its state and clears the glow', async () => {
    open();
    server.chat.script(REVIEW, reviewReply('for A'));
    await adv().runReview();
    adv().setGlow(['db']);
    useDoc.getState().replaceDoc(docB);
    expect(adv()).toMatchObject({ loadedFor: 'doc-b', cards: [], glow: [], reviewedInputs: null });
    useDoc.getState().replaceDoc(docA);
    expect(adv().cards.map((c) => c.title)).toEqual(['for A']);
  });

  it('with the panel closed keeps the state of the document it was loaded for', () => {
    open();
    adv().setOpen(false);
    useDoc.getState().replaceDoc(docB);
    expect(adv().loadedFor).toBe('doc-a');
  });

  it('a review finishing after a switch is dropped, and its busy flag and error never show on the other document', async () => {
    open();
    server.chat.script(REVIEW, { ...reviewReply('late'), delayMs: 150 });
    const review = adv().runReview();
    expect(adv().busy).toBe(true);
    useDoc.getState().replaceDoc(docB);
    expect(adv().busy).toBe(false);
    await review;
    expect(adv()).toMatchObject({ loadedFor: 'doc-b', cards: [], busy: false });
    expect(localStorage.getItem(advisorKey('doc-b'))).toBeNull();
    expect(loadSnapshot('doc-a').cards).toEqual([]);

    useDoc.getState().replaceDoc(docA);
    server.chat.script(REVIEW, { status: 500, delayMs: 150 });
    const failing = adv().runReview();
    useDoc.getState().replaceDoc(docB);
    await failing;
    expect(adv().error).toBeNull();
  });

  it('a reply or an answer finishing after a switch lands in its own document only', async () => {
    open();
    server.chat.script(REVIEW, reviewReply('card'));
    await adv().runReview();
    const id = adv().cards[0].id;
    server.chat.script(THREAD, { content: 'late reply', delayMs: 150 });
    server.chat.script(DISCUSS, { content: JSON.stringify({ answer: 'late answer', anchors: ['api'] }), delayMs: 150 });
    const reply = adv().sendReply(id, 'mine');
    const answer = adv().ask('q');
    expect([adv().threadBusy, adv().discussBusy]).toEqual([id, true]);
    useDoc.getState().replaceDoc(docB);
    expect([adv().threadBusy, adv().discussBusy]).toEqual([null, false]);
    await Promise.all([reply, answer]);

    expect(adv()).toMatchObject({ loadedFor: 'doc-b', cards: [], discuss: [] });
    expect(localStorage.getItem(advisorKey('doc-b'))).toBeNull();
    const a = loadSnapshot('doc-a');
    expect(a.cards[0].messages).toEqual([{ who: 'you', text: 'mine' }, { who: 'ai', text: 'late reply' }]);
    expect(a.discuss).toEqual([{ who: 'you', text: 'q' }, { who: 'ai', text: 'late answer', anchors: ['api'] }]);
    useDoc.getState().replaceDoc(docA);
    expect(adv().cards[0].messages).toHaveLength(2);
  });

  it('busy flags come back when returning to the document whose request is still running', async () => {
    open();
    server.chat.script(REVIEW, { ...reviewReply('back'), delayMs: 200 });
    const review = adv().runReview();
    useDoc.getState().replaceDoc(docB);
    useDoc.getState().replaceDoc(docA);
    expect(adv().busy).toBe(true);
    await review;
    expect(adv()).toMatchObject({ busy: false });
    expect(adv().cards.map((c) => c.title)).toEqual(['back']);
  });

  it('stored state that is not JSON leaves the panel working', async () => {
    localStorage.setItem(advisorKey('doc-a'), 'not json');
    open();
    expect(adv().cards).toEqual([]);
    server.chat.script(REVIEW, reviewReply('fresh'));
    await adv().runReview();
    expect(loadSnapshot('doc-a').cards.map((c) => c.title)).toEqual(['fresh']);
  });

  it('setOpen clears the glow either way', () => {
    open();
    adv().setGlow(['db']);
    adv().setOpen(false);
    expect(adv().glow).toEqual([]);
  });
});
