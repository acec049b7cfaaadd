import { describe, expect, it } from 'vitest';
import type { Document } from '@vantrel/document';
import { contentBounds, exportFileBase, wholeUnits } from './contentBounds';

function doc(parts: Partial<Document>): Document {
  return {
    docVersion: 1,
    id: 'd',
    name: 'x',
    nodes: {},
    edges: {},
    meta: { createdAt: '', modifiedAt: '' },
    ...parts,
  } as Document;
}

describe('exportFileBase', () => {
  it.each([
    ['Order  flow', 'Order-flow'],
    ['', 'diagram'],
    ['   ', '-'],
    ['a\tb\n c', 'a-b-c'],
  ])('%j → %s', (name, base) => expect(exportFileBase(name)).toBe(base));
});

describe('contentBounds', () => {
  it('is nothing for a document without nodes, boxes or notes', () => {
    expect(contentBounds(doc({ edges: { e: { from: 'a', to: 'b', fromSide: 'right', toSide: 'left', points: [{ x: 9, y: 9 }] } } }))).toBeNull();
  });

  it('wraps nodes with the margin, default sizes included', () => {
    const d = doc({ nodes: { a: { type: 'server', label: 'A', x: 0, y: 0 }, b: { type: 'server', label: 'B', x: 250, y: 80, w: 150, h: 120 } } });
    expect(contentBounds(d)).toEqual({ x: -48, y: -48, w: 496, h: 296 });
  });

  it('counts a box label room above the frame, at the stored size even when collapsed', () => {
    const d = doc({ boxes: { b: { x: 0, y: 100, w: 480, h: 300, collapsed: true } } });
    expect(contentBounds(d)).toEqual({ x: -48, y: 34, w: 576, h: 414 });
  });

  it('measures a note by its longest line and line count', () => {
    const b = contentBounds(doc({ texts: { t: { x: 100, y: 100, text: '0123456789' } } }))!;
    expect(b.x + 48).toBe(100);
    expect(b.y + 48).toBe(87);
    expect(b.x + b.w - 48).toBeCloseTo(180.6, 9);
    expect(b.y + b.h - 48).toBeCloseTo(117.55, 9);
    const empty = contentBounds(doc({ texts: { t: { x: 0, y: 0, text: '', size: 10 } } }))!;
    expect(empty.w - 96).toBeCloseTo(6.2, 9);
  });
});

describe('wholeUnits', () => {
  it.each([
    [{ x: -48, y: -48, w: 496, h: 296 }, { x: -48, y: -48, w: 496, h: 296 }],
    [{ x: -48, y: -48, w: 246, h: 243.55 }, { x: -48, y: -48, w: 246, h: 244 }],
    [{ x: -47.5, y: 10.2, w: 100.1, h: 0.5 }, { x: -48, y: 10, w: 101, h: 1 }],
  ])('%j grows to %j, covering it', (b, whole) => {
    expect(wholeUnits(b)).toEqual(whole);
  });
});
