import { describe, expect, it } from 'vitest';
import { boxMembers } from './boxMembers';
import { node } from './testDoc';

describe('boxMembers', () => {
  const box = { x: 100, y: 100, w: 300, h: 200 };

  it.each([
    ['centre on the left border', node(25, 150, { w: 150, h: 100 }), true],
    ['centre on the right border', node(325, 150, { w: 150, h: 100 }), true],
    ['centre on the top border', node(150, 50, { w: 150, h: 100 }), true],
    ['centre on the bottom corner', node(325, 250, { w: 150, h: 100 }), true],
    ['centre just left of the box', node(24.9, 150, { w: 150, h: 100 }), false],
    ['centre just below the box', node(150, 250.1, { w: 150, h: 100 }), false],
    // 150 x 100 when unsized: centre (100, 100) is the box corner.
    ['unsized node centred on the corner', node(25, 50), true],
    ['unsized node whose corner lies outside but centre inside', node(40, 60), true],
    ['small node centred inside', node(200, 200, { w: 40, h: 32 }), true],
  ])('%s', (_name, n, inside) => {
    expect(boxMembers(box as never, { a: n })).toEqual(inside ? ['a'] : []);
  });

  it('lists members in node-map order', () => {
    const nodes = { z: node(150, 150), '2': node(160, 160), a: node(900, 900), '1': node(170, 170) };
    expect(boxMembers(box as never, nodes)).toEqual(['1', '2', 'z']);
  });
});
