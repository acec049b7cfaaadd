import { describe, expect, it } from 'vitest';
import { alignKeys } from './stepKeys';

describe('editor keys that follow the steps', () => {
  const [a, b, c, d] = [{ n: 'a' }, { n: 'b' }, { n: 'c' }, { n: 'd' }];
  const b2 = { n: 'b' };  // b after a patch: a new object in its place
  it.each<[string, object[], object[], number[]]>([
    ['a removed step takes its key with it', [a, b, c], [b, c], [11, 12]],
    ['the last step removed', [a, b, c], [a, b], [10, 11]],
    ['a middle step removed', [a, b, c], [a, c], [10, 12]],
    ['appended steps get new keys', [a, b], [a, b, c, d], [10, 11, 100, 101]],
    ['a removal undone gets a new key between', [a, c], [a, b, c], [10, 100, 11]],
    ['a patch keeps every key', [a, b, c], [a, b2, c], [10, 11, 12]],
    ['a list replaced by a shorter one', [a, b, c], [d], [100]],
    ['everything removed', [a, b], [], []],
  ])('%s', (_case, prev, next, keys) => {
    let fresh = 100;
    const prevKeys = prev.map((_, i) => 10 + i);
    expect(alignKeys(prev, prevKeys, next, () => fresh++)).toEqual(keys);
  });

  it('a repeated step (the same node twice) is told apart by position', () => {
    const twice = [a, b, a];
    let fresh = 100;
    expect(alignKeys(twice, [10, 11, 12], [b, a], () => fresh++)).toEqual([11, 12]);
  });
});
