import { describe, expect, it } from 'vitest';
import { useChatServer } from '../testing/testSupport';
import { designSystem, proposeApproaches } from './designPipeline';
import { APPROACHES_OPENING, DESIGN_OPENING, REVIEW_OPENING, reply, shopDesign, twoApproaches } from './copilotScripts';

const server = useChatServer();
const approach = { id: 'a', title: 'Event-driven', summary: 'Orders flow through a queue.' };

const tasks = () => server.chat.completions().map((c) => c.messages[0].content.slice(0, 20));

describe('proposeApproaches', () => {
  it('asks with the requirement as typed and answers the approaches in the model order', async () => {
    server.chat.script(APPROACHES_OPENING, twoApproaches());
    const list = await proposeApproaches('food delivery');
    expect(list.map((a) => a.title)).toEqual(['Event-driven', 'Modular monolith']);
    expect(server.chat.completions()[0].messages[1]).toEqual({ role: 'user', content: 'food delivery' });
  });

  it('repairs a reply with four approaches', async () => {
    const four = { approaches: [1, 2, 3, 4].map((i) => ({ id: `${i}`, title: `T${i}`, summary: 'S' })) };
    server.chat.script(APPROACHES_OPENING, reply(four), twoApproaches());
    expect(await proposeApproaches('x')).toHaveLength(2);
    expect(server.chat.completions()[1].messages.at(-1)!.content).toMatch(/^Your JSON was invalid: approaches: Array must contain at most 3/);
  });
});

describe('designSystem', () => {
  it('drafts, reviews and revises once, reporting each step', async () => {
    const revised = shopDesign('Revised');
    server.chat.script(DESIGN_OPENING, reply(shopDesign()), reply(revised));
    server.chat.script(REVIEW_OPENING, reply({ verdict: 'revise', findings: ['Add a queue.', 'Protect the payment call.'] }));
    const steps: string[] = [];
    const { ir, notes } = await designSystem('food delivery', approach, (t) => steps.push(t));
    expect(steps).toEqual(['designing…', 'judging the design…', 'revising after review…']);
    expect(ir.title).toBe('Revised');
    expect(notes).toEqual(['Add a queue.', 'Protect the payment call.']);

    const [draft, review, revision] = server.chat.completions().map((c) => c.messages[1].content);
    const base = 'Requirement: food delivery\nChosen approach: Event-driven — Orders flow through a queue.';
    expect(draft).toBe(base);
    expect(review).toBe(`${base}\n\nProposed design JSON:\n${JSON.stringify(shopDesign())}`);
    expect(revision).toBe(
      `${base}\n\nYour previous design:\n${JSON.stringify(shopDesign())}\n\nA reviewer found these issues — fix them, keep everything else:\n- Add a queue.\n- Protect the payment call.`,
    );
  });

  it.each([
    ['"ok" with findings: no revision, no notes', [reply({ verdict: 'ok', findings: ['fine'] })], [], 2],
    ['"revise" without findings: no revision', [reply({ verdict: 'revise', findings: [] })], [], 2],
    ['an unusable review twice: the draft stands', [{ content: 'no json' }], [], 3],
    ['a review that cannot be reached: the draft stands', [{ status: 500 }], [], 2],
  ])('%s', async (_, reviews, notes, requests) => {
    server.chat.script(DESIGN_OPENING, reply(shopDesign()));
    server.chat.script(REVIEW_OPENING, ...reviews);
    const out = await designSystem('x', null, () => undefined);
    expect(out).toEqual({ ir: shopDesign(), notes });
    expect(server.chat.completions()).toHaveLength(requests);
  });

  it('keeps the draft and the findings when the revision fails twice', async () => {
    server.chat.script(DESIGN_OPENING, reply(shopDesign()), { content: '{"title":""}' });
    server.chat.script(REVIEW_OPENING, reply({ verdict: 'revise', findings: ['Add a queue.'] }));
    expect(await designSystem('x', null, () => undefined)).toEqual({ ir: shopDesign(), notes: ['Add a queue.'] });
    expect(tasks()).toHaveLength(4);
  });

  it('fails with the repair message when the draft stays invalid, and never reviews it', async () => {
    server.chat.script(DESIGN_OPENING, reply({ title: 'T', nodes: [{ id: 'a', type: 'x', label: 'a', group: null }], edges: [] }));
    await expect(designSystem('x', null, () => undefined)).rejects.toThrow("the model couldn't produce valid JSON (nodes.0.group: Expected string, received null)");
    expect(server.chat.completions()).toHaveLength(2);
  });
});
