import { describe, expect, it } from 'vitest';
import { architectureBrief } from './architectureBrief';
import { askAdvisor, replyInThread, reviewArchitecture } from './advisorRequests';
import { draftFlows } from './draftFlows';
import { resolveAnchors } from './resolveAnchors';
import { REVIEW_PROMPT, DISCUSS_PROMPT, THREAD_PROMPT, FLOW_DRAFT_PROMPT } from './advisorPrompts';
import type { AdvisorCard } from './advisorTypes';
import { briefDoc, useChatServer } from './testing/testSupport';

const node = (label: string) => ({ type: 'server', label, x: 0, y: 0 });
const doc = briefDoc({ nodes: { api: node('API Gateway'), db: node('Orders DB'), q1: node('orders db') }, edges: {} });

const server = useChatServer();
const reply = (opening: string, json: unknown) => server.chat.script(opening, { content: typeof json === 'string' ? json : JSON.stringify(json) });

describe('resolveAnchors', () => {
  it.each<[string, unknown, string[]]>([
    ['an id, the id in capitals and the label name one node once', ['api', 'API', 'api gateway'], ['api']],
    ['the later of two nodes with one label wins', ['ORDERS DB'], ['q1']],
    ['the model order is kept', ['q1', 'api'], ['q1', 'api']],
    ['non-text entries and unknown names are skipped', [3, null, 'nope', 'db'], ['db']],
    ['inherited names resolve to nothing', ['constructor', '__proto__', 'toString', 'hasOwnProperty'], []],
    ['a value that is not a list', 'api', []],
  ])('%s', (_, anchors, ids) => {
    expect(resolveAnchors(anchors, doc)).toEqual(ids);
  });
});

describe('reviewArchitecture', () => {
  it('sends the brief and the findings to the review prompt, and keeps at most 6 valid cards', async () => {
    const cards = Array.from({ length: 8 }, (_, i) => ({ category: 'gap', title: `t${i}`, why: `w${i}`, anchors: ['api'] }));
    cards[0] = { category: 'nonsense', title: 'x'.repeat(200), why: 'w0', anchors: ['Orders DB', 'API'] };
    cards[1] = { category: 'gap', title: 'no why' } as never;
    reply('You are a senior software architect reviewing', { cards });
    const result = await reviewArchitecture(doc, ['SPOF: API', 'No retries']);

    const [sent] = server.chat.completions();
    expect(sent.max_tokens).toBe(8000);
    expect(sent.messages).toEqual([
      { role: 'system', content: REVIEW_PROMPT },
      { role: 'user', content: `${architectureBrief(doc)}\n\nAlready reported by the deterministic engine (do NOT repeat):\n- SPOF: API\n- No retries` },
    ]);
    expect(result.map((c) => c.title)).toEqual(['x'.repeat(120), 't2', 't3', 't4', 't5']);
    expect(result[0]).toMatchObject({ category: 'enhancement', why: 'w0', anchors: ['q1', 'api'], state: 'open', messages: [] });
    expect(result.every((c) => /^[0-9a-f]{8}$/.test(c.id))).toBe(true);
    expect(new Set(result.map((c) => c.id)).size).toBe(result.length);
  });

  it('sends the brief alone without findings', async () => {
    await reviewArchitecture(doc, []);
    expect(server.chat.completions()[0].messages[1].content).toBe(architectureBrief(doc));
  });

  it.each<[string, unknown, string]>([
    ['no cards', { cards: [] }, 'the model returned no suggestions — try again'],
    ['cards not a list', { cards: 'many' }, 'the model returned no suggestions — try again'],
    ['no valid card', { cards: [{ title: 1, why: 'w' }, { title: 't' }] }, 'no valid suggestions survived validation — try again'],
    ['no JSON', 'I cannot help', 'model reply contained no JSON object'],
  ])('fails on %s', async (_, json, message) => {
    reply('You are a senior software architect reviewing', json);
    await expect(reviewArchitecture(doc, [])).rejects.toThrow(message);
  });
});

describe('replyInThread', () => {
  it('sends the opening pair, the thread and the new message once, and trims the reply', async () => {
    server.chat.script('You are a senior architect in a design discussion', { content: '  Use a queue instead.  ' });
    const card: AdvisorCard = {
      id: 'c1', category: 'gap', title: 'No retries', why: 'Calls fail.', anchors: [], state: 'open',
      messages: [{ who: 'you', text: 'too costly' }, { who: 'ai', text: 'then batch' }],
    };
    expect(await replyInThread(doc, card, 'why?')).toBe('Use a queue instead.');
    const [sent] = server.chat.completions();
    expect(sent.max_tokens).toBe(4000);
    expect(sent.messages).toEqual([
      { role: 'system', content: THREAD_PROMPT },
      { role: 'user', content: `Architecture:\n${architectureBrief(doc)}\n\nYour suggestion under discussion:\n[gap] No retries\nCalls fail.` },
      { role: 'assistant', content: 'Understood — what are your thoughts on this suggestion?' },
      { role: 'user', content: 'too costly' },
      { role: 'assistant', content: 'then batch' },
      { role: 'user', content: 'why?' },
    ]);
  });
});

describe('askAdvisor', () => {
  it('sends the brief, the ready answer and the discussion, and resolves the anchors', async () => {
    reply('You are a senior architect answering', { answer: '  Cache it.  ', anchors: ['API Gateway', 'ghost'] });
    const answer = await askAdvisor(doc, [{ who: 'you', text: 'slow?' }, { who: 'ai', text: 'maybe', anchors: ['api'] }], 'how to fix?');
    expect(answer).toEqual({ answer: 'Cache it.', anchors: ['api'] });
    const [sent] = server.chat.completions();
    expect(sent.max_tokens).toBe(4000);
    expect(sent.messages).toEqual([
      { role: 'system', content: DISCUSS_PROMPT },
      { role: 'user', content: architectureBrief(doc) },
      { role: 'assistant', content: '{"answer":"Ready — ask me anything about this architecture.","anchors":[]}' },
      { role: 'user', content: 'slow?' },
      { role: 'assistant', content: 'maybe' },
      { role: 'user', content: 'how to fix?' },
    ]);
  });

  it.each([[{ answer: '   ' }], [{ anchors: [] }], [{ answer: 5 }]])('fails without an answer: %j', async (json) => {
    reply('You are a senior architect answering', json);
    await expect(askAdvisor(doc, [], 'q')).rejects.toThrow('the model returned no answer — try again');
  });
});

describe('draftFlows', () => {
  const drafting = 'You analyze software architecture diagrams';

  it('resolves labels to ids, drops unknown steps with warnings and invalid flows by name', async () => {
    reply(drafting, {
      flows: [
        {
          name: 'Checkout',
          steps: [
            { node: 'api', effects: [{ kind: 'call', target: 'orders' }] },
            { node: 'ORDERS DB', effects: [{ kind: 'write', target: 'orders' }], retries: 2 },
            { node: 'Payment Service', effects: [] },
            { node: 7, effects: [] },
            { node: 'constructor', effects: [] },
          ],
          guarantees: { noDoubleCharge: true },
          extra: 'dropped',
        },
        { name: 'Ghosts', steps: [{ node: 'nowhere', effects: [] }, { node: 'Nowhere 2', effects: [] }] },
        { name: 'Retry storm', steps: [{ node: 'api', effects: [], retries: 7 }] },
        'not a flow',
        { steps: [] },
      ],
    });
    const { flows, warnings } = await draftFlows(doc);
    expect(flows).toEqual([
      {
        name: 'Checkout (AI draft)',
        steps: [
          { node: 'api', effects: [{ kind: 'call', target: 'orders' }] },
          { node: 'q1', effects: [{ kind: 'write', target: 'orders' }], retries: 2 },
        ],
        guarantees: { noDoubleCharge: true },
      },
      { name: 'Ghosts (AI draft)', steps: [] },
    ]);
    expect(warnings).toEqual([
      'dropped a step referencing unknown component "Payment Service"',
      'dropped a step referencing unknown component "constructor"',
      'dropped a step referencing unknown component "nowhere"',
      'dropped a step referencing unknown component "Nowhere 2"',
      'dropped an invalid draft flow "Retry storm"',
      'dropped an invalid draft flow',
      'dropped an invalid draft flow',
    ]);
    const [sent] = server.chat.completions();
    expect(sent.max_tokens).toBe(8000);
    expect(sent.messages).toEqual([{ role: 'system', content: FLOW_DRAFT_PROMPT }, { role: 'user', content: architectureBrief(doc) }]);
  });

  it.each<[unknown, string]>([
    [{ flows: [] }, 'model reply had no flows'],
    [{ other: 1 }, 'model reply had no flows'],
    [{ flows: [{ name: '', steps: [] }, 3] }, 'no valid flows survived validation — try again'],
  ])('fails on %j', async (json, message) => {
    reply(drafting, json);
    await expect(draftFlows(doc)).rejects.toThrow(message);
  });
});

describe('the prompts', () => {
  it('lay out their rules one per line after a hyphen', () => {
    expect(REVIEW_PROMPT.split('\n').filter((l) => l.startsWith('- '))).toHaveLength(5);
    expect(FLOW_DRAFT_PROMPT.split('\n').filter((l) => l.startsWith('- '))).toHaveLength(6);
    expect(DISCUSS_PROMPT.split('\n')).toHaveLength(3);
    expect(REVIEW_PROMPT.split('\n\n')[1]).toMatch(/^Reply with ONLY a JSON object, no prose:\n\{"cards":/);
  });
});
