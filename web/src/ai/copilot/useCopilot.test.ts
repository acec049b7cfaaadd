import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Document } from '@vantrel/document';
import { startChat, type RunningChat } from '../../../../stand-ins/chat/server';
import { briefDoc, installPage, installSession } from '../testing/testSupport';
import { APPROACHES_OPENING, DESIGN_OPENING, OPS_OPENING, REVIEW_OPENING, reply, shopDesign, twoApproaches } from './copilotScripts';
import { turnUndoable } from './keptTurns';

vi.mock('../../shared/usage', () => ({ track: vi.fn(), trackOnce: vi.fn() }));

type Mods = {
  cop: typeof import('./useCopilot');
  doc: typeof import('../../store/useDoc')['useDoc'];
  ui: typeof import('../../store/useUi')['useUi'];
  lib: typeof import('../../library');
  prompt: typeof import('../../shared/prompt')['usePrompt'];
  usage: typeof import('../../shared/usage');
};
let m: Mods;
let chat: RunningChat;
let session: Storage;

beforeAll(async () => {
  chat = await startChat();
});
afterAll(() => chat.close());

/** A fresh page: storages, library and stores, the local model being the scripted server. */
async function freshPage(keepSession = false) {
  globalThis.indexedDB = new IDBFactory();
  installPage();
  if (!keepSession) session = installSession();
  vi.resetModules();
  const settings = await import('../aiSettings');
  settings.saveLocalModelSettings({ url: chat.base, key: '' });
  m = {
    cop: await import('./useCopilot'),
    doc: (await import('../../store/useDoc')).useDoc,
    ui: (await import('../../store/useUi')).useUi,
    lib: await import('../../library'),
    prompt: (await import('../../shared/prompt')).usePrompt,
    usage: await import('../../shared/usage'),
  };
}

beforeEach(async () => {
  chat.reset();
  await freshPage();
});

const cop = () => m.cop.useCopilot.getState();
const kinds = () => cop().messages.map((mm) => mm.kind);
const last = () => cop().messages.at(-1)!;

const canvasDoc = (): Document =>
  briefDoc({
    id: 'canvas-1',
    nodes: { api: { type: 'server', label: 'API', x: 80, y: 80 }, db: { type: 'database', label: 'DB', x: 370, y: 80 } },
    edges: { e1: { from: 'api', to: 'db', fromSide: 'right', toSide: 'left' } },
  });
const addCache = (note = 'Added a cache.') =>
  reply({ ops: [{ op: 'add_node', id: 'c1', type: 'cache', label: 'Redis' }, { op: 'add_edge', from: 'api', to: 'c1' }], note });

describe('on an empty canvas', () => {
  beforeEach(() => m.doc.getState().replaceDoc(briefDoc({ id: 'empty' })));

  it('offers the approaches, builds two as tabs, opens the first and shows the review notes', async () => {
    chat.script(APPROACHES_OPENING, twoApproaches());
    chat.script(DESIGN_OPENING, reply(shopDesign('Food delivery')));
    chat.script(REVIEW_OPENING, reply({ verdict: 'revise', findings: ['Add a queue.'] }), reply({ verdict: 'ok' }));
    const statuses: string[] = [];
    m.cop.useCopilot.subscribe((s) => {
      const st = s.messages.find((x) => x.kind === 'status');
      if (st?.kind === 'status' && statuses.at(-1) !== st.text) statuses.push(st.text);
    });

    await cop().send('  food delivery  ');
    expect(kinds()).toEqual(['you', 'text', 'approaches']);
    expect(cop().messages[1]).toEqual({ kind: 'text', text: 'I see 2 genuinely different ways to build this. Pick one — or several to compare side by side:' });
    cop().toggleApproach(2, 'b');
    cop().toggleApproach(2, 'a');
    await cop().buildSelected(2);

    const built = last();
    expect(built.kind).toBe('built');
    if (built.kind !== 'built') return;
    expect(built.tabs.map((t) => t.name)).toEqual(['Food delivery — Event-driven', 'Food delivery — Modular monolith']);
    expect(built.notes).toEqual(['[Event-driven] Add a queue.']);
    expect(m.ui.getState().tabs.slice(-2)).toEqual(built.tabs);
    const open = m.doc.getState().doc;
    expect([open.id, open.purpose, Object.keys(open.nodes).length]).toEqual([built.tabs[0].id, 'food delivery', 3]);
    expect((await m.lib.getDoc(built.tabs[1].id))?.name).toBe('Food delivery — Modular monolith');
    expect(m.lib.getLastOpened()).toBe(built.tabs[0].id);
    expect((await m.lib.getDoc('empty'))?.id).toBe('empty');
    expect(statuses).toEqual([
      'thinking about viable approaches…',
      'Event-driven: designing…',
      'Event-driven: judging the design…',
      'Event-driven: revising after review…',
      'Event-driven: drawing on canvas…',
      'Modular monolith: designing…',
      'Modular monolith: judging the design…',
      'Modular monolith: drawing on canvas…',
    ]);
    expect(cop().busy).toBe(false);
    expect(m.usage.track).toHaveBeenCalledWith('ai_draft', { what: 'designs', n: 2 });
  });

  it('pre-selects a single approach and names the document after the design alone', async () => {
    chat.script(APPROACHES_OPENING, reply({ approaches: [{ id: '', title: 'Serverless', summary: 'Lambdas and queues.' }] }));
    chat.script(DESIGN_OPENING, reply(shopDesign('Shop')));
    chat.script(REVIEW_OPENING, reply({ verdict: 'ok' }));
    await cop().send('a shop');
    expect(cop().messages[1]).toEqual({ kind: 'text', text: 'One clear way to build this: **Serverless** — Lambdas and queues.' });
    expect(last()).toMatchObject({ kind: 'approaches', selected: ['approach-1'], built: false });
    await cop().buildSelected(2);
    expect(last()).toMatchObject({ kind: 'built', notes: [] });
    expect(m.doc.getState().doc.name).toBe('Shop');
  });

  it('keeps the first design when the second fails, with the failure as a message', async () => {
    chat.script(APPROACHES_OPENING, twoApproaches());
    chat.script(DESIGN_OPENING, reply(shopDesign('One')), { status: 500 });
    chat.script(REVIEW_OPENING, reply({ verdict: 'ok' }));
    await cop().send('x');
    cop().toggleApproach(2, 'a');
    cop().toggleApproach(2, 'b');
    await cop().buildSelected(2);
    expect(kinds()).toEqual(['you', 'text', 'approaches', 'error']);
    expect(last()).toEqual({ kind: 'error', text: 'LM Studio /chat/completions -> HTTP 500' });
    expect(cop().messages[2]).toMatchObject({ built: true });
    const tab = m.ui.getState().tabs.find((t) => t.name === 'One — Event-driven');
    expect(tab && (await m.lib.getDoc(tab.id))?.name).toBe('One — Event-driven');
  });

  it('gives repeated or empty approach ids unique positional ids', () => {
    const a = (id: string) => ({ id, title: 't', summary: 's' });
    expect(m.cop.withUniqueIds([a('x'), a('x'), a(''), a('approach-2')]).map((x) => x.id)).toEqual(['x', 'approach-2', 'approach-3', 'approach-4']);
  });
});

describe('on a canvas with nodes', () => {
  beforeEach(() => m.doc.getState().replaceDoc(canvasDoc()));

  it('answers a question as text and remembers the instruction', async () => {
    chat.script(OPS_OPENING, reply({ ops: [], note: 'It breaks at the **database**.' }));
    await cop().send('what breaks at 10x?');
    expect(last()).toEqual({ kind: 'text', text: 'It breaks at the **database**.' });
    expect(cop().history).toEqual(['what breaks at 10x?']);
    expect(m.doc.getState().doc).toEqual(canvasDoc());
  });

  it('applies an instruction as one undoable proposal shown as a diff; Keep, then undo returns the base', async () => {
    chat.script(OPS_OPENING, addCache());
    const base = m.doc.getState().doc;
    await cop().send('add a cache');
    expect(last()).toEqual({ kind: 'proposal', note: 'Added a cache.', added: 2, changed: 0, removed: 0, dropped: 0, state: 'pending' });
    const proposal = m.doc.getState().doc;
    expect(Object.values(proposal.nodes).map((n) => n.label).sort()).toEqual(['API', 'DB', 'Redis']);
    expect(m.doc.getState().past.at(-1)).toBe(base);
    expect(m.ui.getState().diffView).toEqual({ name: 'AI proposal', base });
    expect(cop().pending).toEqual({ base, next: proposal });

    cop().keep(1);
    expect(last()).toMatchObject({ state: 'kept' });
    expect([cop().pending, m.ui.getState().diffView, m.doc.getState().doc]).toEqual([null, null, proposal]);
    m.doc.getState().undo();
    expect(m.doc.getState().doc).toBe(base);
  });

  it('Discard restores the base with a new history', async () => {
    chat.script(OPS_OPENING, addCache());
    const base = m.doc.getState().doc;
    await cop().send('add a cache');
    await cop().discard(1);
    expect(last()).toMatchObject({ state: 'discarded' });
    expect(m.doc.getState()).toMatchObject({ doc: base, past: [] });
    expect([cop().pending, m.ui.getState().diffView]).toEqual([null, null]);
  });

  it('asks before a Discard throws away later edits, and does nothing when refused', async () => {
    chat.script(OPS_OPENING, addCache());
    await cop().send('add a cache');
    m.doc.getState().renameDoc('renamed after the proposal');
    const discarding = cop().discard(1);
    const req = m.prompt.getState().req;
    expect(req).toMatchObject({ kind: 'confirm', title: 'Discard the AI proposal?' });
    m.prompt.getState().finish(false);
    await discarding;
    expect(m.doc.getState().doc.name).toBe('renamed after the proposal');
    expect(last()).toMatchObject({ state: 'pending' });
  });

  it('a second proposal builds on the first, which counts as kept; only the latest keeps its buttons', async () => {
    chat.script(OPS_OPENING, addCache(), reply({ ops: [{ op: 'update_node', id: 'db', label: 'Postgres' }] }));
    await cop().send('add a cache');
    const first = m.doc.getState().doc;
    await cop().send('rename the db');
    expect(cop().messages.filter((x) => x.kind === 'proposal').map((x) => x.kind === 'proposal' && x.state)).toEqual(['kept', 'pending']);
    expect(cop().pending?.base).toBe(first);
    cop().keep(1);
    expect(cop().pending).not.toBeNull();
    await cop().discard(3);
    expect(m.doc.getState().doc).toBe(first);
  });

  describe('the undo promise of a kept proposal', () => {
    const renameDb = () => reply({ ops: [{ op: 'update_node', id: 'db', label: 'Postgres' }] });
    const undoable = (at: number) => {
      const turn = cop().kept.find((t) => t.at === at);
      return turn !== undefined && turnUndoable(turn, m.doc.getState());
    };

    it('holds while undo reaches its step, through later edits and a redo; a later Discard ends it', async () => {
      chat.script(OPS_OPENING, addCache(), renameDb());
      await cop().send('add a cache');
      cop().keep(1);
      expect(undoable(1)).toBe(true);
      m.doc.getState().snapshot();
      m.doc.getState().renameDoc('edited after keeping');
      expect(undoable(1)).toBe(true);
      m.doc.getState().undo();
      m.doc.getState().undo();
      expect(m.doc.getState().doc).toEqual(canvasDoc());
      expect(undoable(1)).toBe(false);
      m.doc.getState().redo();
      expect(undoable(1)).toBe(true);

      await cop().send('rename the db');
      expect(undoable(1)).toBe(true);
      await cop().discard(3);
      expect(m.doc.getState().past).toEqual([]);
      expect(undoable(1)).toBe(false);
    });

    it('does not come back when a new proposal is made on the base it was undone to', async () => {
      chat.script(OPS_OPENING, addCache(), renameDb());
      await cop().send('add a cache');
      cop().keep(1);
      m.doc.getState().undo();
      await cop().send('rename the db');
      cop().keep(3);
      expect([undoable(1), undoable(3)]).toEqual([false, true]);
      cop().clear();
      expect(cop().kept).toEqual([]);
    });
  });

  it('refuses a reply when the document changed while the request ran', async () => {
    chat.script(OPS_OPENING, { ...addCache(), delayMs: 150 });
    const sending = cop().send('add a cache');
    await new Promise((r) => setTimeout(r, 40));
    expect(cop().busy).toBe(true);
    await cop().send('ignored while busy');
    m.doc.getState().renameDoc('edited meanwhile');
    const edited = m.doc.getState().doc;
    await sending;
    expect(last()).toEqual({ kind: 'error', text: m.cop.CHANGED_MEANWHILE });
    expect(kinds()).toEqual(['you', 'error']);
    expect([m.doc.getState().doc, cop().pending, m.ui.getState().diffView]).toEqual([edited, null, null]);
  });

  it.each([
    ['every operation dropped', [reply({ ops: [{ op: 'remove_node', id: 'ghost' }] })], "the model's changes didn't reference anything on this canvas — try rephrasing."],
    ['a transport failure', [{ status: 503 }], 'LM Studio /chat/completions -> HTTP 503'],
    ['two invalid replies', [{ content: '{"ops":[{"op":"explode"}]}' }], /^the model couldn't produce valid JSON \(ops\.0\.op: Invalid discriminator value/],
  ])('reports %s as a message and changes nothing', async (_, replies, text) => {
    chat.script(OPS_OPENING, ...replies);
    await cop().send('do it');
    const msg = last();
    expect(msg.kind).toBe('error');
    if (msg.kind === 'error') expect(msg.text).toMatch(text);
    expect(m.doc.getState().doc).toEqual(canvasDoc());
    expect(cop().busy).toBe(false);
  });

  it('a failed request leaves the history as it was', async () => {
    chat.script(OPS_OPENING, { status: 500 });
    await cop().send('do it');
    expect(cop().history).toEqual([]);
  });

  it('repairs a first invalid reply without showing it', async () => {
    chat.script(OPS_OPENING, { content: 'Sure! I will add a cache.' }, addCache());
    await cop().send('add a cache');
    expect(kinds()).toEqual(['you', 'proposal']);
    expect(chat.completions()).toHaveLength(2);
  });
});

describe('the conversation across reloads', () => {
  it('comes back from session storage with a pending proposal shown as discarded, the status line left out', async () => {
    m.doc.getState().replaceDoc(canvasDoc());
    chat.script(OPS_OPENING, addCache());
    await cop().send('add a cache');
    cop().setOpen(true);
    await freshPage(true);
    expect(kinds()).toEqual(['you', 'proposal']);
    expect(last()).toMatchObject({ state: 'discarded' });
    expect([cop().open, cop().busy, cop().pending, cop().history]).toEqual([false, false, null, ['add a cache']]);
  });

  it('keeps the last 80 messages; clear empties the conversation and the stored entry', async () => {
    m.cop.useCopilot.setState({ messages: Array.from({ length: 90 }, (_, i) => ({ kind: 'you' as const, text: `${i}` })) });
    const stored = JSON.parse(session.getItem('vn-copilot-chat')!);
    expect(stored.messages).toHaveLength(80);
    expect(stored.messages[0].text).toBe('10');
    cop().clear();
    expect(session.getItem('vn-copilot-chat')).toBeNull();
    expect([cop().messages, cop().history, cop().pending]).toEqual([[], [], null]);
  });

  it('reads a damaged entry as an empty conversation', async () => {
    session.setItem('vn-copilot-chat', '{"messages":[{"kind":"you","text":"hi"},null,{"kind":"bogus"}],"history":"x"}');
    await freshPage(true);
    expect([cop().messages, cop().history]).toEqual([[{ kind: 'you', text: 'hi' }], []]);
    session.setItem('vn-copilot-chat', 'not json');
    await freshPage(true);
    expect(cop().messages).toEqual([]);
  });
});
