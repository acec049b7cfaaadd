import { describe, expect, it } from 'vitest';
import type { Flow, FlowStep } from '@vantrel/document';
import { DEFAULT_EVENTUAL, expectTarget, guaranteesPatch, retriesEntry, viaPatch, withEffect, withinEntry } from './flowEdits';

describe('number entries of the flow editors', () => {
  it.each([
    ['2.5', 2], ['9', 5], ['', undefined], ['0', undefined], ['-3', undefined], ['abc', undefined], ['1e400', 5], ['3', 3],
  ])('retries %j stores %j', (text, stored) => {
    expect(retriesEntry(text)).toBe(stored);
  });

  it.each([
    ['', 60000], ['0', 60000], ['-5', 1], ['abc', 60000], ['1e400', 60000], ['250', 250], ['0.5', 1],
  ])('within %j stores %j', (text, stored) => {
    expect(withinEntry(text)).toBe(stored);
  });
});

describe('delivery switch', () => {
  const step = (extra: Partial<FlowStep>): FlowStep => ({ node: 'n', effects: [], ...extra });
  it.each<[string, Partial<FlowStep>, 'sync' | 'atLeastOnce', Partial<FlowStep>]>([
    ['sync to queue takes ack after', {}, 'atLeastOnce', { delivery: 'atLeastOnce', ack: 'after' }],
    ['queue to queue keeps ack before', { delivery: 'atLeastOnce', ack: 'before' }, 'atLeastOnce', { delivery: 'atLeastOnce', ack: 'before' }],
    ['queue to sync removes both', { delivery: 'atLeastOnce', ack: 'before' }, 'sync', { delivery: undefined, ack: undefined }],
  ])('%s', (_case, from, via, patch) => {
    expect(viaPatch(step(from), via)).toEqual(patch);
  });
});

describe('guarantees and effects', () => {
  const flow = (guarantees?: Flow['guarantees']): Flow => ({ name: 'f', steps: [], ...(guarantees && { guarantees }) });

  it('sets and removes single laws, and removes the record with the last one', () => {
    expect(guaranteesPatch(flow(), { exactlyOnce: true })).toEqual({ guarantees: { exactlyOnce: true } });
    expect(guaranteesPatch(flow({ exactlyOnce: true, noDoubleCharge: true }), { exactlyOnce: undefined })).toEqual({ guarantees: { noDoubleCharge: true } });
    expect(guaranteesPatch(flow({ exactlyOnce: true }), { exactlyOnce: undefined })).toEqual({ guarantees: undefined });
    expect(guaranteesPatch(flow({ exactlyOnce: true }), { eventualDelivery: DEFAULT_EVENTUAL }).guarantees)
      .toEqual({ exactlyOnce: true, eventualDelivery: { expect: { kind: 'write', target: 'records' }, withinMs: 60000 } });
  });

  it('keeps the expected target as typed and ignores an emptied one', () => {
    expect(expectTarget(DEFAULT_EVENTUAL, ' orders ').expect.target).toBe(' orders ');
    expect(expectTarget(DEFAULT_EVENTUAL, '')).toBe(DEFAULT_EVENTUAL);
  });

  it('adds an effect with a trimmed target and refuses a blank one', () => {
    expect(withEffect([], 'charge', '  card ')).toEqual([{ kind: 'charge', target: 'card' }]);
    expect(withEffect([{ kind: 'write', target: 'a' }], 'write', '   ')).toBeNull();
  });
});
