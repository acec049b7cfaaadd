import { describe, expect, it } from 'vitest';
import {
  anchorFraction,
  anchorPoint,
  curvedPath,
  edgeBends,
  edgeShape,
  nearestSide,
  orthogonalRoute,
  polylineMidpoint,
  roundedPath,
  snapToGrid,
  stepToward,
  straightPath,
  trimEnd,
} from './index';

const A = { x: 0, y: 0 };
const B = { x: 300, y: 0 };

describe('snapToGrid', () => {
  it.each([
    [3.9, 0],
    [4, 8],
    [-4, 0],
    [12, 16],
    [-12, -8],
    [13, 16],
    [20, 24],
  ])('%d → %d', (v, out) => expect(snapToGrid(v) + 0).toBe(out));
});

describe('anchors and sides', () => {
  it('uses the default height for a node with only a width', () => {
    expect(anchorPoint({ x: 10, y: 20, w: 300 }, 'right')).toEqual({ x: 310, y: 70 });
  });

  it.each([
    ['top', 0.25, { x: 37.5, y: 0 }],
    ['bottom', 0, { x: 0, y: 100 }],
    ['left', 1, { x: 0, y: 100 }],
    ['diagonal', 0.5, { x: 150, y: 50 }],
  ])('anchor on %s at %d', (side, f, p) => expect(anchorPoint(A, side, f)).toEqual(p));

  const wide = { x: 0, y: 0, w: 300 };
  it.each([
    [{ x: -60, y: 0 }, 'left'],
    [{ x: 450, y: 150 }, 'bottom'],
    [{ x: 150, y: 50 }, 'top'],
    [{ x: 150, y: -10 }, 'top'],
    [{ x: 400, y: 60 }, 'right'],
  ])('nearest side of a 300 × 100 node toward %o is %s', (p, side) => expect(nearestSide(wide, p)).toBe(side));

  it.each([
    ['top', { x: 500, y: 0 }, 0.92],
    ['bottom', { x: -20, y: 100 }, 0.08],
    ['left', { x: 0, y: 25 }, 0.25],
    ['right', { x: 150, y: 1000 }, 0.92],
  ])('anchorFraction on %s', (side, p, f) => expect(anchorFraction(A, side, p)).toBeCloseTo(f, 10));

  it('stepToward stays put when the target coincides and may overshoot', () => {
    const p = { x: 5, y: 5 };
    expect(stepToward(p, { x: 5.001, y: 5 }, 4)).toBe(p);
    expect(stepToward({ x: 0, y: 0 }, { x: 3, y: 4 }, 10)).toEqual({ x: 6, y: 8 });
  });
});

describe('orthogonalRoute', () => {
  it('joins two nodes side by side through elbows halfway between the stubs', () => {
    expect(orthogonalRoute(A, 'right', B, 'left')).toEqual([
      { x: 150, y: 50 },
      { x: 174, y: 50 },
      { x: 225, y: 50 },
      { x: 225, y: 50 },
      { x: 276, y: 50 },
      { x: 300, y: 50 },
    ]);
  });

  it('runs through every bend, horizontally first between bends', () => {
    const r = orthogonalRoute(A, 'bottom', B, 'left', [{ x: 100, y: 200 }, { x: 250, y: 260 }]);
    expect(r).toEqual([
      { x: 75, y: 100 },
      { x: 75, y: 124 },
      { x: 75, y: 200 },
      { x: 100, y: 200 },
      { x: 250, y: 200 },
      { x: 250, y: 260 },
      { x: 250, y: 50 },
      { x: 276, y: 50 },
      { x: 300, y: 50 },
    ]);
  });

  it.each([
    ['bottom', 'top', { x: 0, y: 300 }, [{ x: 75, y: 200 }, { x: 75, y: 200 }]],
    ['right', 'top', { x: 300, y: 300 }, [{ x: 375, y: 50 }]],
    ['bottom', 'left', { x: 300, y: 300 }, [{ x: 75, y: 350 }]],
  ])('%s → %s without bends has the right elbows', (fs, ts, to, elbows) => {
    const r = orthogonalRoute(A, fs, to, ts);
    expect(r.slice(2, r.length - 2)).toEqual(elbows);
  });

  it('honours the fractions of both ends', () => {
    const r = orthogonalRoute(A, 'right', B, 'left', [], 0.2, 0.8);
    expect(r[0]).toEqual({ x: 150, y: 20 });
    expect(r[r.length - 1]).toEqual({ x: 300, y: 80 });
  });
});

describe('rounded paths, trimming and midpoints', () => {
  it('draws the worked straight connection with degenerate corners skipped', () => {
    expect(roundedPath(trimEnd(orthogonalRoute(A, 'right', B, 'left')))).toBe(
      'M150,50 L166,50 Q174,50 182,50 L268,50 Q276,50 284,50 L296,50',
    );
  });

  it.each([
    [[], ''],
    [[{ x: 1, y: 2 }], ''],
    [[{ x: 1, y: 2 }, { x: 3.5, y: -0.25 }], 'M1,2 L3.5,-0.25'],
    [[{ x: 0, y: 0 }, { x: 6, y: 0 }, { x: 6, y: 40 }], 'M0,0 L3,0 Q6,0 6,8 L6,40'],
  ])('roundedPath of %j', (pts, d) => expect(roundedPath(pts)).toBe(d));

  it('trims only a last segment longer than the trim length', () => {
    const short = [{ x: 0, y: 0 }, { x: 0, y: 4 }];
    expect(trimEnd(short)).toBe(short);
    expect(trimEnd([{ x: 0, y: 0 }, { x: 0, y: 10 }, { x: 10, y: 10 }])).toEqual([
      { x: 0, y: 0 },
      { x: 0, y: 10 },
      { x: 6, y: 10 },
    ]);
  });

  it.each([
    [[], { x: 0, y: 0 }],
    [[{ x: 4, y: 5 }], { x: 4, y: 5 }],
    [[{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 30 }], { x: 10, y: 10 }],
    [[{ x: 2, y: 2 }, { x: 2, y: 2 }], { x: 2, y: 2 }],
  ])('polylineMidpoint of %j', (pts, p) => expect(polylineMidpoint(pts)).toEqual(p));
});

describe('curved and straight shapes', () => {
  it('curves the worked connection with a mid-curve label', () => {
    expect(curvedPath(A, 'right', B, 'left')).toEqual({ d: 'M150,50 C225,50 225,50 296,50', mid: { x: 224.5, y: 50 } });
  });

  it('clamps the handle length to 48 for close nodes', () => {
    expect(curvedPath(A, 'right', { x: 160, y: 0 }, 'left').d).toBe('M150,50 C198,50 112,50 156,50');
  });

  it('centres a one-bend curve exactly on the bend', () => {
    const s = curvedPath(A, 'right', B, 'left', [{ x: 225, y: 150 }]);
    expect(s.mid).toEqual({ x: 225, y: 150 });
    expect(s.d.startsWith('M150,50 Q225,250 ')).toBe(true);
  });

  it('splines through several bends and labels the first middle bend', () => {
    const bends = [{ x: 200, y: 0 }, { x: 250, y: 200 }];
    const s = curvedPath(A, 'right', B, 'left', bends);
    expect(s.mid).toEqual(bends[0]);
    expect(s.d.match(/C/g)).toHaveLength(3);
    expect(s.d.split(' C')[1].endsWith(' 200,0')).toBe(true);
  });

  it.each([
    [[], 'M150,50 L296,50', { x: 223, y: 50 }],
    [[{ x: 200, y: 150 }, { x: 250, y: 150 }, { x: 270, y: 50 }], 'M150,50 L200,150 L250,150 L270,50 L296,50', { x: 250, y: 150 }],
    [[{ x: 200, y: 150 }, { x: 250, y: 150 }], 'M150,50 L200,150 L250,150 L298.21114561800016,53.57770876399967', { x: 200, y: 150 }],
  ])('straight with bends %j', (bends, d, mid) => {
    const s = straightPath(A, 'right', B, 'left', bends);
    expect(s.d).toBe(d);
    expect(s.mid).toEqual(mid);
  });

  // Each end sits at its own position along its own side: a route that swapped or dropped one would
  // start or end elsewhere.
  it.each([
    ['orthogonal', (bends: { x: number; y: number }[]) => roundedPath(orthogonalRoute(A, 'bottom', B, 'top', bends, 0.2, 0.9))],
    ['curved', (bends: { x: number; y: number }[]) => curvedPath(A, 'bottom', B, 'top', bends, 0.2, 0.9).d],
    ['straight', (bends: { x: number; y: number }[]) => straightPath(A, 'bottom', B, 'top', bends, 0.2, 0.9).d],
  ])('the %s shape leaves and enters at the given positions along the sides', (_name, draw) => {
    for (const bends of [[], [{ x: 150, y: 200 }]]) {
      const d = draw(bends);
      expect(d.startsWith('M30,100 ')).toBe(true);
      const [x, y] = d.split(/[ LCQ]+/).at(-1)!.split(',').map(Number);
      // Curves and straight lines stop short of the anchor by the arrowhead's room.
      expect(Math.hypot(x - 435, y)).toBeLessThanOrEqual(4 + 1e-9);
    }
  });

  it('ends on the anchor itself when the last bend sits on it', () => {
    expect(straightPath(A, 'right', B, 'left', [{ x: 300, y: 50 }]).d).toBe('M150,50 L300,50 L300,50');
    expect(curvedPath(A, 'right', B, 'left', [{ x: 100, y: 0 }, { x: 300, y: 50 }]).d.endsWith(' 300,50')).toBe(true);
  });
});

describe('edge bends and the combined shape', () => {
  it.each([
    [{ points: [{ x: 1, y: 1 }], via: { x: 9, y: 9 } }, [{ x: 1, y: 1 }]],
    [{ points: [], via: { x: 9, y: 9 } }, []],
    [{ via: { x: 9, y: 9 } }, [{ x: 9, y: 9 }]],
    [{}, []],
  ])('edgeBends of %j', (e, out) => expect(edgeBends(e)).toEqual(out));

  it('labels an orthogonal edge at the middle of the untrimmed route', () => {
    const s = edgeShape({ fromSide: 'right', toSide: 'left' }, A, B);
    expect(s.mid).toEqual({ x: 225, y: 50 });
    expect(s.d).toBe('M150,50 L166,50 Q174,50 182,50 L268,50 Q276,50 284,50 L296,50');
  });

  it('picks the shape from curve and lets overridden sides win', () => {
    expect(edgeShape({ fromSide: 'right', toSide: 'left', curve: 'curved' }, A, B).mid).toEqual({ x: 224.5, y: 50 });
    expect(edgeShape({ fromSide: 'top', toSide: 'top', curve: 'straight' }, A, B, 'right', 'left').d).toBe(
      'M150,50 L296,50',
    );
  });
});
