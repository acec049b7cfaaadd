import { describe, expect, it } from 'vitest';
import { numberEntry } from './numberEntry';

const W = { min: 48, max: 480 };

describe('numberEntry', () => {
  it.each([
    ['500', W, 480],
    ['150', W, 150],
    ['1', W, 48],
    ['', W, 48],
    ['  ', W, 48],
    ['-20', {}, -20],
    ['', {}, 0],
    ['12.5', {}, 12.5],
  ])('"%s" in %o stores %s', (text, range, value) => {
    expect(numberEntry(text, range)).toBe(value);
  });

  it.each(['1e400', '-1e400', 'Infinity', 'abc', '1e'])('refuses "%s"', (text) => {
    expect(numberEntry(text, W)).toBeNull();
    expect(numberEntry(text)).toBeNull();
  });
});
