import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { AiRequest } from './aiTypes';
import { aiChat } from './aiChat';
import { askAdvisor, replyInThread, reviewArchitecture } from './advisorRequests';
import { draftFlows } from './draftFlows';
import { architectureBrief } from './architectureBrief';
import { designSystem, proposeApproaches } from './copilot/designPipeline';
import { describeDiagramForOps, proposeOps } from './copilot/editOps';
import { briefDoc } from './testing/testSupport';

// Every request the AI features send, as `aiChat` receives it: the task, the system prompt word for word,
// the messages in order and the token budget. The prompts are written out here rather than imported, so
// a change of wording in the code fails until it is made on purpose in both places.

vi.mock('./aiChat', () => ({ aiChat: vi.fn() }));
const chat = vi.mocked(aiChat);

/** Answers the requests in turn with `replies` and records what was asked, the default budget written out. */
function answer(...replies: unknown[]): AiRequest[] {
  const asked: AiRequest[] = [];
  for (const r of replies) {
    chat.mockImplementationOnce(async (req) => {
      asked.push({ ...req, maxTokens: req.maxTokens ?? 8000 });
      return typeof r === 'string' ? r : JSON.stringify(r);
    });
  }
  return asked;
}
beforeEach(() => chat.mockReset());

const user = (content: string) => ({ role: 'user' as const, content });
const assistant = (content: string) => ({ role: 'assistant' as const, content });

const PATTERN_KEYS =
  'retry, timeout, circuit-breaker, fallback, rate-limit, bulkhead, idempotent, dedup, batch, backpressure, hedged, ordered, encrypted, authenticated, compressed, load-shed, cache-aside';

const DESIGN_RULES = [
  'Return ONLY a JSON object, no prose, no markdown fences.',
  'Component "type" is a hint like: browser, mobile, server, k8s, lambda, worker, database, cache, queue, bus, stream, storage, search, cdn, gateway, lb, waf, monitor, payment, email, warehouse — anything sensible; it will be fuzzy-matched to an icon.',
  'Edge "kind":"async" means message/queue flow (rendered dashed). Attach resilience "patterns" to edges where they matter (allowed keys: ' +
    PATTERN_KEYS +
    ').',
  'Use short lowercase ids. Every edge from/to must reference a node id.',
].join('\n');

const APPROACHES_SYSTEM = [
  'You are a pragmatic principal software architect. Given a system requirement, decide whether there is ONE obvious architecture or 2-3 genuinely different viable approaches (different paradigms — not minor variations). Return ONLY JSON:',
  '{"approaches":[{"id":"a","title":"…","summary":"2 sentences","tradeoffs":["+ …","- …"]}]}',
  'Return a single approach when the choice is obvious. Never pad to 3.',
].join('\n');

const DESIGN_SYSTEM = [
  'You are a principal software architect drawing a runnable architecture diagram. Design the COMPLETE system for the requirement: clients, entry points, services, data stores, async paths, third parties, observability where warranted. ' +
    DESIGN_RULES,
  'Shape: {"title":"…","groups":[{"id":"g1","label":"AWS"}],"nodes":[{"id":"api","type":"k8s","label":"Order API","group":"g1"}],"edges":[{"from":"web","to":"api","label":"REST","kind":"sync","patterns":["retry","timeout"]}]}',
].join('\n');

const DESIGN_REVIEW_SYSTEM =
  'You are a skeptical staff engineer reviewing a proposed architecture against its requirement. Look for: missing failure handling, missing async where load demands it, absent data stores, unprotected external calls, requirement features with no component. Return ONLY JSON {"verdict":"ok"|"revise","findings":["…"]} — at most 6 findings, each one sentence. Verdict "ok" if the design is sound.';

const OPS_SYSTEM = [
  'You co-design an architecture diagram with a human. You receive the CURRENT diagram as JSON and an instruction. Return ONLY JSON: {"ops":[…],"note":"one sentence on what you did"}.',
  'Allowed ops:',
  '{"op":"add_node","id":"new1","type":"cache","label":"Redis"} — invent short new ids',
  '{"op":"update_node","id":"<existing>","label":"…","type":"…","patterns":["retry"]}',
  '{"op":"remove_node","id":"<existing>"}',
  '{"op":"add_edge","from":"…","to":"…","label":"…","kind":"sync|async","patterns":["retry"]}',
  '{"op":"update_edge","from":"…","to":"…","label":"…","kind":"…","patterns":[…]}',
  '{"op":"remove_edge","from":"…","to":"…"}',
  '{"op":"set_purpose","text":"…"}',
  'Reference EXISTING nodes by their exact ids from the diagram JSON. Make the smallest change that satisfies the instruction — never rebuild what exists. Pattern keys: ' +
    PATTERN_KEYS +
    '. If the user asks a QUESTION rather than a change, return {"ops":[],"note":"<your answer, max 3 sentences>"}.',
].join('\n');

const ADVISOR_REVIEW_SYSTEM = [
  "You are a senior software architect reviewing a system design, like a thorough pull-request review. You receive the architecture as JSON: components (with the designer's stated purposes), connections, zones, declared flows/guarantees, budgets, the overall intent, and the findings a deterministic engine already reported.",
  '',
  'Reply with ONLY a JSON object, no prose:',
  '{"cards":[{"category":"gap"|"enhancement"|"pattern"|"scenario","title":"<one line, max 80 chars>","why":"<2-3 sentences. Quote the designer\'s own intent/purposes back when relevant. Concrete, specific to THIS design>","anchors":["<node id>", ...]}]}',
  '',
  'Rules:',
  '- 3 to 5 cards, ordered most important first.',
  '- NEVER repeat the deterministic findings you were given — add what only design-understanding can see.',
  '- "gap" = stated goal not covered by the design or its declared guarantees. "enhancement" = concrete improvement. "pattern" = a named industry pattern that fits (say why). "scenario" = a load/failure situation implied by the intent that should be simulated.',
  '- anchors MUST be node ids from the JSON (the "id" field), 1-3 per card.',
  '- If purposes/intent are missing, one card may suggest adding them — advice quality depends on them.',
].join('\n');

const THREAD_SYSTEM =
  'You are a senior architect in a design discussion about ONE of your review suggestions. The designer replies with constraints, objections or questions. Respond in plain text (no JSON, no markdown headings), max 120 words. Respect their constraints — when a constraint invalidates your original suggestion, propose a cheaper adapted alternative rather than repeating yourself. Be concrete and reference their components by name.';

const DISCUSS_SYSTEM = [
  "You are a senior architect answering a question about a specific system design (provided as JSON with the designer's stated intent and purposes). Reply with ONLY a JSON object:",
  '{"answer":"<plain text, max 150 words, concrete and specific to THIS design — reference components by name>","anchors":["<node id of each component your answer discusses>", ...]}',
  'anchors MUST be node ids from the JSON (the "id" field).',
].join('\n');

const FLOW_SYSTEM = [
  'You analyze software architecture diagrams and draft "flows": business journeys traced across components, used to verify failure-mode guarantees.',
  '',
  'Reply with ONLY a JSON object, no prose, matching exactly:',
  '{"flows":[{"name":"...","steps":[{"node":"<node id from the diagram>","effects":[{"kind":"<one of: write delete publish consume charge refund reserve release notify call>","target":"<short noun, e.g. orders, OrderPlaced>"}],"delivery":"sync"|"atLeastOnce","ack":"before"|"after","idempotent":true,"retries":0-5,"compensation":[{"kind":"...","target":"..."}]}],"saga":true,"guarantees":{"noDoubleCharge":true,"exactlyOnce":true,"allOrCompensated":true,"eventualDelivery":{"expect":{"kind":"write","target":"..."},"withinMs":60000}}}]}',
  '',
  'Rules:',
  '- "node" MUST be one of the node ids given (the "id" field, not the label).',
  '- Only include steps for components that participate in the journey; skip pure infrastructure (load balancers, CDNs, DNS).',
  '- delivery "atLeastOnce" only for steps that consume from a queue/bus; then set "ack" ("after" is safe, "before" risks message loss).',
  '- Optional fields (delivery, ack, idempotent, retries, compensation, saga, guarantees) may be omitted.',
  '- Draft 1-3 flows for the plausible main journeys. Effects should reflect what each step actually does to the world.',
  '- Set guarantees only where the business clearly needs them (payments -> noDoubleCharge, messaging -> exactlyOnce/eventualDelivery, multi-write -> allOrCompensated + saga + compensation).',
].join('\n');

const doc = briefDoc({ nodes: { api: { type: 'server', label: 'API', x: 0, y: 0 } }, edges: {} });
const design = { title: 'Shop', nodes: [{ id: 'api', type: 'server', label: 'API' }], edges: [] };

describe('copilot requests', () => {
  it('asks for approaches with the requirement alone, and repairs with the same task, prompt and budget', async () => {
    const asked = answer('no json here', { approaches: [{ id: 'a', title: 'T', summary: 'S' }] });
    await proposeApproaches('food delivery');
    const first = { task: 'discuss', system: APPROACHES_SYSTEM, maxTokens: 14000 };
    expect(asked).toEqual([
      { ...first, messages: [user('food delivery')] },
      {
        ...first,
        messages: [
          user('food delivery'),
          assistant('no json here'),
          user('Your JSON was invalid: model reply contained no JSON object. Reply with ONLY the corrected JSON object.'),
        ],
      },
    ]);
  });

  it('drafts, reviews and revises a design with their own prompts and tasks', async () => {
    const asked = answer(design, { verdict: 'revise', findings: ['Add a queue.'] }, design);
    await designSystem('food delivery', { id: 'a', title: 'Event-driven', summary: 'Queues.' }, () => undefined);
    const base = 'Requirement: food delivery\nChosen approach: Event-driven — Queues.';
    const json = JSON.stringify(design);
    expect(asked).toEqual([
      { task: 'draft', system: DESIGN_SYSTEM, maxTokens: 14000, messages: [user(base)] },
      { task: 'review', system: DESIGN_REVIEW_SYSTEM, maxTokens: 14000, messages: [user(`${base}\n\nProposed design JSON:\n${json}`)] },
      {
        task: 'draft',
        system: DESIGN_SYSTEM,
        maxTokens: 14000,
        messages: [
          user(`${base}\n\nYour previous design:\n${json}\n\nA reviewer found these issues — fix them, keep everything else:\n- Add a queue.`),
        ],
      },
    ]);
  });

  it('asks for edit operations on the described diagram with the last three instructions', async () => {
    const asked = answer({ ops: [] });
    await proposeOps(doc, 'add a cache', ['one', 'two', 'three', 'four']);
    expect(asked).toEqual([
      {
        task: 'draft',
        system: OPS_SYSTEM,
        maxTokens: 14000,
        messages: [user(`Current diagram:\n${describeDiagramForOps(doc)}\n\nRecent instructions: two · three · four\n\nInstruction: add a cache`)],
      },
    ]);
  });
});

describe('advisor and flow drafting requests', () => {
  it('reviews with the review prompt and the default budget', async () => {
    const asked = answer({ cards: [{ title: 't', why: 'w' }] });
    await reviewArchitecture(doc, ['SPOF']);
    expect(asked).toEqual([
      {
        task: 'review',
        system: ADVISOR_REVIEW_SYSTEM,
        maxTokens: 8000,
        messages: [user(`${architectureBrief(doc)}\n\nAlready reported by the deterministic engine (do NOT repeat):\n- SPOF`)],
      },
    ]);
  });

  it('replies in a thread after the opening pair, with 4000 tokens', async () => {
    const asked = answer('ok');
    const card = { id: 'c', category: 'gap' as const, title: 'No retries', why: 'Calls fail.', anchors: [], state: 'open' as const, messages: [] };
    await replyInThread(doc, card, 'why?');
    expect(asked).toEqual([
      {
        task: 'thread',
        system: THREAD_SYSTEM,
        maxTokens: 4000,
        messages: [
          user(`Architecture:\n${architectureBrief(doc)}\n\nYour suggestion under discussion:\n[gap] No retries\nCalls fail.`),
          assistant('Understood — what are your thoughts on this suggestion?'),
          user('why?'),
        ],
      },
    ]);
  });

  it('discusses after the ready answer, with 4000 tokens', async () => {
    const asked = answer({ answer: 'a' });
    await askAdvisor(doc, [], 'is it enough?');
    expect(asked).toEqual([
      {
        task: 'discuss',
        system: DISCUSS_SYSTEM,
        maxTokens: 4000,
        messages: [
          user(architectureBrief(doc)),
          assistant('{"answer":"Ready — ask me anything about this architecture.","anchors":[]}'),
          user('is it enough?'),
        ],
      },
    ]);
  });

  it('drafts flows from the brief with the default budget', async () => {
    const asked = answer({ flows: [{ name: 'F', steps: [] }] });
    await draftFlows(doc);
    expect(asked).toEqual([{ task: 'draft', system: FLOW_SYSTEM, maxTokens: 8000, messages: [user(architectureBrief(doc))] }]);
  });
});
