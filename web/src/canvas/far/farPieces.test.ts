import { describe, expect, test } from 'vitest';
import { cutPieces, movePieces, piecesDue, uncovered, type PxRect } from './farPieces';

const area = (rs: PxRect[]) => rs.reduce((s, r) => s + r.w * r.h, 0);

describe('the pieces a pan leaves to draw', () => {
  test.each([
    { dx: 300, dy: 0, want: [{ x: 1572, y: 0, w: 300, h: 1170 }] },
    { dx: -300, dy: 120, want: [{ x: 0, y: 0, w: 300, h: 1170 }, { x: 0, y: 1050, w: 1872, h: 120 }] },
    { dx: 0, dy: -50, want: [{ x: 0, y: 0, w: 1872, h: 50 }] },
  ])('a move by ($dx, $dy) uncovers the strips on the side it moves towards', ({ dx, dy, want }) => {
    expect(uncovered(dx, dy, 1872, 1170)).toEqual(want);
  });

  test('strips are cut into whole-pixel pieces as long as they are, which tile them, none over the limit', () => {
    const strips = [{ x: 1572, y: 0, w: 301, h: 1170 }, { x: 0, y: 1050, w: 1872, h: 121 }, { x: 5, y: 5, w: 10, h: 10 }];
    const pieces = cutPieces(strips, 50_000);
    for (const p of pieces) {
      expect(p.w * p.h).toBeLessThanOrEqual(50_000 + Math.max(p.w, p.h));
      expect([p.x, p.y, p.w, p.h].every(Number.isInteger)).toBe(true);
    }
    expect(area(pieces)).toBe(area(strips));
    // The tall strip becomes columns of its full height, the wide one rows of its full width.
    expect(pieces.filter((p) => p.x >= 1572).map((p) => p.h)).toEqual([1170, 1170, 1170, 1170, 1170, 1170, 1170, 1170]);
    expect(pieces.filter((p) => p.y >= 1050).map((p) => p.w)).toEqual([1872, 1872, 1872, 1872, 1872]);
    expect(pieces.filter((p) => p.x === 5)).toEqual([{ x: 5, y: 5, w: 10, h: 10 }]);
  });

  test('pieces still to draw move with the content and are cut to the picture', () => {
    const pieces = [{ x: 1500, y: 0, w: 372, h: 600 }, { x: 0, y: 0, w: 100, h: 100 }, { x: 800, y: 1100, w: 200, h: 70 }];
    expect(movePieces(pieces, 200, 50, 1872, 1170)).toEqual([
      { x: 1300, y: 0, w: 372, h: 550 },
      { x: 600, y: 1050, w: 200, h: 70 },
    ]);
  });

  test('every piece meeting the view is due at once; with none in sight, the nearest one', () => {
    const near = { x: 1700, y: 0, w: 100, h: 500 };
    const far = { x: 1800, y: 0, w: 72, h: 500 };
    const seen = { x: 0, y: 0, w: 1700, h: 900 };
    expect(piecesDue([far, near], seen)).toEqual({ due: [near], rest: [far] });
    expect(piecesDue([far, near], { ...seen, w: 1801 })).toEqual({ due: [far, near], rest: [] });
    expect(piecesDue([far, near], { ...seen, w: 1600 }, 0)).toEqual({ due: [], rest: [far, near] });
    expect(piecesDue([far, near], { ...seen, w: 1600 }, 1)).toEqual({ due: [near], rest: [far] });
  });
});
