import { describe, expect, it } from 'vitest';
import { displayName, NAME_MAX, peerColor, peerList } from './presence';

describe('peerColor', () => {
  it.each([
    ['abc', 'hsl(234 70% 55%)'],
    ['', 'hsl(0 70% 55%)'],
    // One code point above the basic plane counts once, not as two halves.
    ['😀', `hsl(${0x1f600 % 360} 70% 55%)`],
  ])('%s → %s', (name, color) => expect(peerColor(name)).toBe(color));
});

describe('displayName', () => {
  it.each([
    [undefined, 'anonymous'],
    ['   ', 'anonymous'],
    ['  Ada ', 'Ada'],
    ['x'.repeat(NAME_MAX + 10), 'x'.repeat(NAME_MAX)],
  ])('%j → %j', (given, shown) => expect(displayName(given)).toBe(shown));
});

describe('peerList', () => {
  const list = (states: [number, unknown][], me = 1) => peerList(new Map(states), me);

  it('puts the local participant first, marked, then the others in the order they became known', () => {
    const states: [number, unknown][] = [
      [7, { user: { name: 'Bo', color: '#aabbcc' } }],
      [1, { user: { name: 'Ada', color: 'hsl(10 70% 55%)' } }],
      [3, {}],
    ];
    expect(list(states)).toEqual([
      { name: 'Ada', color: 'hsl(10 70% 55%)', me: true },
      { name: 'Bo', color: '#aabbcc' },
      { name: 'anonymous', color: peerColor('anonymous') },
    ]);
  });

  it.each([
    ['#abc', true],
    ['#A0B1C2', true],
    ['#a0b1c2ff', true],
    ['hsl(120 50% 40%)', true],
    ['hsl(120.5, 50%, 40%)', true],
    ['red', false],
    ['#abcd12 ', false],
    ['hsl(120 50% 40%); background:url(x)', false],
    ['hsl(var(--x) 50% 40%)', false],
    ['url(https://evil.example/x.png)', false],
    ['#ggg', false],
  ])('a peer colour %j is %s', (color, kept) => {
    const [, them] = list([[1, { user: { name: 'me' } }], [2, { user: { name: 'Bo', color } }]]);
    expect(them.color).toBe(kept ? color : peerColor('Bo'));
  });

  it.each<[string, unknown, string]>([
    ['a name that is not a string counts as absent', { user: { name: 42 } }, 'anonymous'],
    ['a user that is not an object counts as absent', { user: 'Eve' }, 'anonymous'],
    ['a long name is capped', { user: { name: 'y'.repeat(500) } }, 'y'.repeat(NAME_MAX)],
    ['a markup name stays text', { user: { name: '<img src=x>' } }, '<img src=x>'],
  ])('%s', (_what, state, name) => {
    const [, them] = list([[1, {}], [2, state]]);
    expect(them).toEqual({ name, color: peerColor(name) });
  });
});
