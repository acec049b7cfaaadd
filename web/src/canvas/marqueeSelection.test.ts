import { describe, expect, it } from 'vitest';
import type { Document } from '@vantrel/document';
import { collapsedMemberMap } from './collapsedEnds';
import { marqueeSelection } from './marqueeSelection';

const doc = {
  docVersion: 1,
  id: 'd',
  name: '',
  meta: { createdAt: '', modifiedAt: '' },
  nodes: {
    a: { type: 'server', label: 'A', x: 0, y: 0 },
    b: { type: 'server', label: 'B', x: 300, y: 0 },
    c: { type: 'server', label: 'C', x: 0, y: 400 },
    hidden: { type: 'server', label: 'H', x: 600, y: 400 },
  },
  edges: {
    ab: { from: 'a', to: 'b', fromSide: 'right', toSide: 'left' },
    ac: { from: 'a', to: 'c', fromSide: 'bottom', toSide: 'top' },
    ah: { from: 'a', to: 'hidden', fromSide: 'right', toSide: 'left' },
  },
  texts: { t: { x: 200, y: 300, text: 'a very long note that reaches far to the right' } },
  boxes: { k: { x: 560, y: 360, w: 600, h: 400, collapsed: true, members: ['hidden'] } },
} as unknown as Document;

const hidden = collapsedMemberMap(doc.boxes);

describe('marqueeSelection', () => {
  it('selects what a thin band crosses, and edges only between selected nodes', () => {
    expect(marqueeSelection(doc, { x: -10, y: 40, w: 500, h: 3 }, hidden)).toEqual({
      nodes: ['a', 'b'],
      edges: ['ab'],
      texts: [],
      boxes: [],
    });
  });

  it('leaves out a node the marquee only touches', () => {
    expect(marqueeSelection(doc, { x: 150, y: 0, w: 100, h: 50 }, hidden).nodes).toEqual([]);
  });

  it('never selects a hidden member or its edges; the collapsed card counts as 150 × 100', () => {
    const all = marqueeSelection(doc, { x: -100, y: -100, w: 2000, h: 2000 }, hidden);
    expect(all.nodes).toEqual(['a', 'b', 'c']);
    expect(all.edges).toEqual(['ab', 'ac']);
    expect(marqueeSelection(doc, { x: 800, y: 600, w: 100, h: 100 }, hidden).boxes).toEqual([]);
    expect(marqueeSelection(doc, { x: 700, y: 440, w: 10, h: 10 }, hidden).boxes).toEqual(['k']);
  });

  it('hits a note by its fixed rectangle whatever its text', () => {
    expect(marqueeSelection(doc, { x: 330, y: 290, w: 20, h: 20 }, hidden).texts).toEqual([]);
    expect(marqueeSelection(doc, { x: 300, y: 290, w: 20, h: 20 }, hidden).texts).toEqual(['t']);
  });
});
