import { describe, expect, it } from 'vitest';
import { matchRoute } from './routes';

describe('matchRoute', () => {
  it.each([
    ['/s/abc_-1', '', { kind: 'share', id: 'abc_-1' }],
    ['/s/abc.1', '', { kind: 'default' }],
    ['/s/abc/', '', { kind: 'default' }],
    ['/s/', '', { kind: 'default' }],
    ['/', '?template=event-driven-2', { kind: 'template', slug: 'event-driven-2' }],
    ['/', '?template=Checkout', { kind: 'default' }],
    ['/', '?template=', { kind: 'default' }],
    ['/', '?template=../x', { kind: 'default' }],
    ['/c/room-1', '', { kind: 'room', id: 'room-1' }],
    ['/c/room_1', '', { kind: 'default' }],
    ['/index.html', '', { kind: 'default' }],
    ['/s/abc', '?template=t', { kind: 'share', id: 'abc' }],
    ['/c/r', '?template=t', { kind: 'template', slug: 't' }],
  ])('%s%s → %j', (path, search, route) => {
    expect(matchRoute(path, search)).toEqual(route);
  });
});
