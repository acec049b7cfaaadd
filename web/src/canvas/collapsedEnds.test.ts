import { describe, expect, it } from 'vitest';
import type { Document, Edge } from '@vantrel/document';
import { cardOf, collapsedMemberMap, drawnEnds } from './collapsedEnds';

const nodes = {
  a: { type: 'server', label: 'A', x: 0, y: 0 },
  m1: { type: 'server', label: 'M1', x: 500, y: 0, w: 300, h: 300 },
  m2: { type: 'server', label: 'M2', x: 500, y: 300 },
};
const boxes: Document['boxes'] = {
  k: { x: 480, y: -20, w: 400, h: 500, collapsed: true, members: ['m1', 'm2'], label: 'Core\nsecond' },
  open: { x: 0, y: 0, w: 400, h: 400, members: ['a'] },
};
const hidden = collapsedMemberMap(boxes);
const card = cardOf(boxes.k!);
const ends = (e: Partial<Edge>) =>
  drawnEnds({ fromSide: 'right', toSide: 'left', from: 'a', to: 'm1', ...e } as Edge, nodes, hidden, (id) => (id === 'k' ? card : undefined));

describe('edges around collapsed boxes', () => {
  it('maps only members of collapsed boxes, the later box winning', () => {
    expect([...collapsedMemberMap({ ...boxes, z: { x: 0, y: 0, w: 1, h: 1, collapsed: true, members: ['m1'] } })]).toEqual([
      ['m1', 'z'],
      ['m2', 'k'],
    ]);
  });

  it('hides an edge inside one collapsed box and one with a missing end', () => {
    expect(ends({ from: 'm1', to: 'm2' })).toBeNull();
    expect(ends({ to: 'gone' })).toBeNull();
  });

  it('replaces a hidden end by the card, facing the other end', () => {
    expect(ends({})).toEqual({ from: nodes.a, to: card, fromSide: undefined, toSide: 'left' });
    expect(ends({ from: 'm2', to: 'a' })).toEqual({ from: card, to: nodes.a, fromSide: 'left', toSide: undefined });
    expect(card).toEqual({ type: 'box', x: 480, y: -20, label: 'Core\nsecond' });
  });
});
