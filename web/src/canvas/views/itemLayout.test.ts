import { describe, expect, it } from 'vitest';
import { edgeChipsMaxBottom, edgeLabelBox, layoutChips, nodeChipsMinTop, nodeLayout } from './itemLayout';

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

  // Timeout, Retry and Circuit breaker take two rows (74 + 4 + 62 + 4 + 122 > 230).
  const safeRpc = [
    { key: 'timeout', label: 'Timeout' },
    { key: 'retry', label: 'Retry' },
    { key: 'circuit-breaker', label: 'Circuit breaker' },
  ];
  const overlaps = (a: { top: number; bottom: number }, b: { top: number; bottom: number }) => a.top < b.bottom && b.top < a.bottom;
  const block = (places: { y: number }[]) => ({ top: Math.min(...places.map((p) => p.y)), bottom: Math.max(...places.map((p) => p.y)) + 20 });

  it.each([
    ['one chip, a one-line label', [safeRpc[1]], 'call', -34],
    ['two rows, a one-line label', safeRpc, 'call', -57.5],
    ['one chip, a three-line label', [safeRpc[1]], 'call\nwith\nretries', -46.5],
    ['two rows, a four-line label', safeRpc, 'a\nb\nc\nd', -77],
  ])('above an edge label: %s', (_, chips, text, top) => {
    const labelY = 0;
    const label = edgeLabelBox(text);
    const places = layoutChips(chips, 0, labelY - 24, { maxBottom: edgeChipsMaxBottom(labelY, label.h) });
    expect(block(places).top).toBe(top);
    expect(overlaps(block(places), { top: labelY - label.h / 2, bottom: labelY + label.h / 2 })).toBe(false);
  });

  it.each([
    ['one row, no lab', [safeRpc[1]], false, 112],
    ['two rows, no lab', safeRpc, false, 112],
    ['one row, the lab open', [safeRpc[1]], true, 127],
  ])('under a node: %s', (_, chips, live, top) => {
    const h = 100;
    const places = layoutChips(chips, 75, h + 22, { minTop: nodeChipsMinTop(h, live) });
    expect(block(places).top).toBe(top);
    const pills = [{ top: h - 8, bottom: h + 9 }, ...(live ? [{ top: h + 6, bottom: h + 24 }] : [])];
    for (const pill of pills) expect(overlaps(block(places), pill)).toBe(false);
  });
});
