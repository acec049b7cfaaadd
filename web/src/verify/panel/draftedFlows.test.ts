import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Flow } from '@vantrel/document';
import { makeDoc } from '../../store/testDoc';
import { useDoc } from '../../store/useDoc';
import { addDraftedFlows, draftFailedMessage, draftedMessage } from './draftedFlows';

vi.mock('../../shared/usage', () => ({ track: vi.fn(), trackOnce: vi.fn() }));

const flow = (name: string): Flow => ({ name, steps: [{ node: 'a', effects: [] }] });

afterEach(() => useDoc.getState().replaceDoc(makeDoc()));

describe('drafted flows', () => {
  it.each([
    [1, 0, '✓ drafted 1 flow — review & edit them, then Verify'],
    [3, 1, '✓ drafted 3 flows — review & edit them, then Verify (1 invalid step dropped)'],
    [2, 4, '✓ drafted 2 flows — review & edit them, then Verify (4 invalid steps dropped)'],
  ])('%i flows, %i warnings', (n, w, text) => {
    expect(draftedMessage(n, w)).toBe(text);
  });

  it.each([
    [new Error('HTTP 500'), '✗ HTTP 500. Is LM Studio running with its local server enabled?'],
    ['offline', '✗ offline. Is LM Studio running with its local server enabled?'],
    [
      new Error("can't reach a local model — is LM Studio/Ollama running on THIS machine (with CORS enabled)? Or open ⚙ AI settings and switch to Built-in or your own key."),
      "✗ can't reach a local model — is LM Studio/Ollama running on THIS machine (with CORS enabled)? Or open ⚙ AI settings and switch to Built-in or your own key. Is LM Studio running with its local server enabled?",
    ],
    [new Error('is the server up?'), '✗ is the server up? Is LM Studio running with its local server enabled?'],
  ])('says why drafting failed, with one full stop: %s', (err, text) => {
    expect(draftFailedMessage(err)).toBe(text);
  });

  it('adds each flow as its own undo step to the document it was drafted for, and nothing to another', () => {
    useDoc.getState().replaceDoc(makeDoc({ id: 'doc-a' }));
    expect(addDraftedFlows('doc-b', [flow('x (AI draft)')])).toBe(false);
    expect(useDoc.getState().doc.flows).toBeUndefined();
    expect(addDraftedFlows('doc-a', [flow('x (AI draft)'), flow('y (AI draft)')])).toBe(true);
    // Map order follows the fresh ids (an all-digit id sorts first), so compare the names as a set.
    expect(Object.values(useDoc.getState().doc.flows!).map((f) => f.name).sort()).toEqual(['x (AI draft)', 'y (AI draft)']);
    expect(useDoc.getState().past).toHaveLength(2);
  });
});
