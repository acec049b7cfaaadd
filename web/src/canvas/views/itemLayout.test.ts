import { describe, expect, it } from 'vitest';
import { edgeLabelBox, layoutChips, nodeLayout } from './itemLayout';

describe('nodeLayout', () => {
  it.each([
    [150, 'a'.repeat(18), 'a'.repeat(18)],
    [150, 'a'.repeat(19), `${'a'.repeat(17)}…`],
    [48, 'abcdef', 'abcd…'],
    [48, 'abcde', 'abcde'],
    [40, 'abcde', 'abc…'],
  ])('a %d-wide node draws %j as %j', (w, label, line) => expect(nodeLayout(label, w, 100).lines[0]).toBe(line));

  it('keeps the first three lines', () => {
    expect(nodeLayout('a\nb\nc\nd', 150, 100).lines).toEqual(['a', 'b', 'c']);
  });

  it.each([
    [100, true, true],
    [60, true, false],
    [56, false, false],
  ])('a node %d high: label %s, subtitle %s', (h, label, sub) => {
    const l = nodeLayout('x', 150, h);
    expect([l.showLabel, l.showSub]).toEqual([label, sub]);
  });
});

describe('nodeLayout icon placement (centred when the label is hidden)', () => {
  it.each([
    [150, 100, 1.0869565217391304, 11],
    [150, 56, 0.8, 28 - 9.600000000000001],
    [480, 340, 2.2, 37.4],
  ])('%d × %d', (w, h, s, top) => {
    const l = nodeLayout('x', w, h);
    expect(l.iconScale).toBeCloseTo(s, 9);
    expect(l.iconTop).toBeCloseTo(top, 9);
  });
});

describe('edgeLabelBox', () => {
  it('draws four of six lines in a 60-high box', () => {
    const b = edgeLabelBox('1\n2\n3\n4\n5\n6');
    expect(b.lines).toHaveLength(4);
    expect(b.h).toBe(60);
    expect(edgeLabelBox('abcde').w).toBe(48);
  });
});

describe('layoutChips', () => {
  const chip = (k: string) => ({ key: k, label: 'x'.repeat(10) });
  it('wraps four 92-wide chips into two centred rows of two', () => {
    const c = layoutChips([chip('a'), chip('b'), chip('c'), chip('d')], 100, 50);
    expect(c.map((p) => [p.x, p.y])).toEqual([
      [6, 28],
      [102, 28],
      [6, 52],
      [102, 52],
    ]);
    expect(c[0].w).toBe(92);
  });

  it('centres a single chip on the point', () => {
    expect(layoutChips([{ key: 'r', label: 'Retry' }], 0, 0)).toEqual([{ key: 'r', x: -31, y: -10, w: 62 }]);
  });
});
