import { describe, expect, it } from 'vitest';
import { branchOf, canAdopt, movedOrder, newChildOrder, type MindMap } from './mindTree';

const t = (parent: string | null, order: number) => ({ text: '', parent, order });

// root ─ a(1) ─ a1(1) ─ a1x(1)
//      │       └ a2(2)
//      └ b(2)
// c1 ⇄ c2 form a parent cycle detached from the root.
const mind: MindMap = {
  root: t(null, 0),
  a: t('root', 1), b: t('root', 2),
  a1: t('a', 1), a2: t('a', 2), a1x: t('a1', 1),
  c1: t('c2', 1), c2: t('c1', 1),
};

describe('newChildOrder', () => {
  it.each([
    ['after the first of 1 and 2', 'a', 'a1', 1.5],
    ['after the last', 'a', 'a2', 3],
    ['without an after id', 'a', undefined, 3],
    ['after an id that is not a child', 'a', 'b', 3],
    ['under a topic without children', 'b', undefined, 1],
  ])('%s', (_name, parent, after, order) => {
    expect(newChildOrder(mind, parent, after)).toBe(order);
  });
});

describe('movedOrder', () => {
  it.each([
    ['before the first sibling', 'b', 'a', { anchor: 'a1', before: true }, 0],
    ['after the first sibling', 'b', 'a', { anchor: 'a1', before: false }, 1.5],
    ['before the second sibling', 'b', 'a', { anchor: 'a2', before: true }, 1.5],
    ['after the last sibling', 'b', 'a', { anchor: 'a2', before: false }, 3],
    ['anchor outside the siblings', 'b', 'a', { anchor: 'b', before: true }, 3],
    ['no anchor', 'b', 'a', undefined, 3],
    ['no siblings', 'a2', 'b', undefined, 1],
    // The moved topic is not its own sibling.
    ['within the same parent', 'a1', 'a', { anchor: 'a2', before: false }, 3],
  ])('%s', (_name, id, parent, anchor, order) => {
    expect(movedOrder(mind, id, parent, anchor)).toBe(order);
  });
});

describe('canAdopt', () => {
  it.each([
    ['a sibling branch', 'b', 'a', true],
    ['the topic under its own grandchild', 'a1x', 'a', false],
    ['the topic under its child', 'a1', 'a', false],
    ['under a topic inside a parent cycle', 'c1', 'a', false],
    ['a cycle member under the root', 'root', 'c1', true],
    ['under a topic whose parent is missing', 'x', 'a', true],
  ])('%s', (_name, parent, topic, ok) => {
    expect(canAdopt({ ...mind, x: t('nowhere', 1) }, parent, topic)).toBe(ok);
  });
});

describe('branchOf', () => {
  it('collects the whole branch', () => {
    expect([...branchOf(mind, 'a')].sort()).toEqual(['a', 'a1', 'a1x', 'a2']);
    expect([...branchOf(mind, 'b')]).toEqual(['b']);
  });

  it('ends on a parent cycle', () => {
    expect([...branchOf(mind, 'c1')].sort()).toEqual(['c1', 'c2']);
  });
});
