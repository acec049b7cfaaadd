import { describe, expect, it } from 'vitest';
import { contains } from '../culling/viewportCulling';
import { gridArea } from './gridArea';

const ORIGIN_SQUARE = { x: -16000, y: -16000, w: 32000, h: 32000 };

describe('gridArea', () => {
  it.each([
    ['no window yet', undefined, ORIGIN_SQUARE],
    ['everything drawn', null, ORIGIN_SQUARE],
    ['a window around the origin', { x: -500, y: -300, w: 5000, h: 4000 }, ORIGIN_SQUARE],
    ['a window far down a tall diagram', { x: 7700, y: 70000, w: 5300, h: 4800 }, { x: -16000, y: 48000, w: 32000, h: 32000 }],
    ['a window across a square\'s corner', { x: 14000, y: -17000, w: 5000, h: 4000 }, { x: -16000, y: -48000, w: 64000, h: 64000 }],
  ])('%s', (_, win, area) => {
    expect(gridArea(win)).toEqual(area);
  });

  it.each([
    { x: 395000, y: 79000, w: 4550, h: 4080 },
    { x: -250000, y: -130000, w: 910, h: 816 },
    { x: 0, y: 159000, w: 30000, h: 30000 },
  ])('covers the window %j', (win) => {
    expect(contains(gridArea(win), win)).toBe(true);
  });
});
