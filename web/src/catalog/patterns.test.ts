import { describe, expect, it } from 'vitest';
import {
  EDGE_PATTERNS,
  EDGE_PATTERN_BY_KEY,
  NODE_PATTERNS,
  NODE_PATTERN_BY_KEY,
  knownPatterns,
  patternTitle,
  togglePattern,
} from './patterns';

describe('pattern catalogues', () => {
  it('list 17 edge and 9 node patterns in order, with unique keys', () => {
    expect(EDGE_PATTERNS.map((p) => p.key).join(', ')).toBe(
      'retry, timeout, circuit-breaker, fallback, rate-limit, bulkhead, idempotent, dedup, batch, backpressure, ' +
        'hedged, ordered, encrypted, authenticated, compressed, load-shed, cache-aside',
    );
    expect(NODE_PATTERNS.map((p) => p.key)).toEqual([
      'autoscale', 'replicated', 'sharded', 'stateless', 'multi-region', 'leader-elected', 'canary', 'standby', 'backup',
    ]);
    expect(Object.keys(EDGE_PATTERN_BY_KEY)).toHaveLength(17);
    expect(Object.keys(NODE_PATTERN_BY_KEY)).toHaveLength(9);
  });

  it('give each chip a tooltip of label, dash and hint', () => {
    expect(patternTitle(EDGE_PATTERN_BY_KEY.retry!)).toBe('Retry — failed calls are re-attempted (mind idempotency!)');
    expect(patternTitle(NODE_PATTERN_BY_KEY.standby!)).toBe('Warm standby — a passive replica ready to take over on failure');
  });

  it('keep the two name spaces apart and skip unknown keys when drawing', () => {
    const chips = knownPatterns(['autoscale', 'nope', 'retry'], NODE_PATTERN_BY_KEY);
    expect(chips.map((p) => p.label)).toEqual(['Autoscaling']);
    expect(knownPatterns(['batch', 'constructor'], EDGE_PATTERN_BY_KEY).map((p) => p.label)).toEqual(['Batched']);
    expect(knownPatterns(undefined, EDGE_PATTERN_BY_KEY)).toEqual([]);
  });
});

describe('togglePattern', () => {
  const eight = EDGE_PATTERNS.slice(0, 8).map((p) => p.key);
  it.each([
    ['appends an absent key', ['retry'], 'timeout', ['retry', 'timeout']],
    ['removes a present key', ['retry', 'timeout'], 'retry', ['timeout']],
    ['starts a list on an element without one', undefined, 'retry', ['retry']],
    ['drops the list when its only key goes', ['retry'], 'retry', undefined],
    ['refuses a ninth key', eight, 'hedged', eight],
    ['still removes from a full list', eight, 'retry', eight.slice(1)],
  ])('%s', (_name, before, key, after) => {
    const input = before ? [...before] : undefined;
    expect(togglePattern(input, key)).toEqual(after);
    if (input) expect(input).toEqual(before);
  });
});
