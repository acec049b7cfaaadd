import { describe, expect, it } from 'vitest';
import { bendAt, insertBend } from './bendInsertion';

const A = { x: 0, y: 0 };
const B = { x: 400, y: 0 };

describe('bendAt', () => {
  const bends = [{ x: 200, y: 200 }, { x: 205, y: 200 }];
  it.each([
    [{ x: 210, y: 200 }, 0],
    [{ x: 200, y: 214 }, 0],
    [{ x: 200, y: 220 }, -1],
  ])('press at %o grabs bend %i', (p, idx) => expect(bendAt(bends, p)).toBe(idx));
});

describe('insertBend', () => {
  it('puts the snapped press point on the nearest straight segment', () => {
    // anchors (150,50) and (400,50); polyline (150,50) → (250,300) → (400,50)
    const r = insertBend(A, 'right', undefined, B, 'left', undefined, [{ x: 250, y: 300 }], { x: 333, y: 181 });
    expect(r).toEqual({ index: 1, points: [{ x: 250, y: 300 }, { x: 336, y: 184 }] });
  });

  it('inserts before the first bend when the first segment is nearest, ties going to the first', () => {
    const r = insertBend(A, 'right', undefined, B, 'left', undefined, [{ x: 275, y: 50 }], { x: 275, y: 70 });
    expect(r.index).toBe(0);
    expect(r.points[0]).toEqual({ x: 272, y: 72 });
  });

  it('treats a zero-length segment as measurable', () => {
    const r = insertBend(A, 'right', undefined, { x: 150, y: 0 }, 'right', undefined, [], { x: 160, y: 60 });
    expect(r).toEqual({ index: 0, points: [{ x: 160, y: 64 }] });
  });
});
