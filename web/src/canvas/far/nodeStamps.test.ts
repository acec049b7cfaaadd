import { describe, expect, it, vi } from 'vitest';

const ctx = {
  save: vi.fn(),
  restore: vi.fn(),
  setTransform: vi.fn(),
  beginPath: vi.fn(),
  rect: vi.fn(),
  clip: vi.fn(),
  clearRect: vi.fn(),
};
vi.mock('./pictureCanvases', () => ({ ATLAS_SIDE: 1024, atlasCanvas: () => ({ getContext: () => ctx }) }));

const { NodeStamps, shelf, stampBox } = await import('./nodeStamps');

/** A look whose stamp is w × h device pixels at scale 1 (the box adds a pixel of room each side). */
const look = (key: string, w: number, h = 10) => ({ key, bounds: { x: 0, y: 0, w: w - 2, h: h - 2 }, paint: vi.fn() });

describe('stampBox', () => {
  it.each([
    [{ x: 0, y: 0, w: 10, h: 5 }, 1, { ox: -1, oy: -1, w: 12, h: 7 }],
    [{ x: -2.5, y: -1.2, w: 10, h: 5 }, 0.5, { ox: -3, oy: -2, w: 8, h: 5 }],
    [{ x: -8, y: -9, w: 150, h: 100 }, 0.2, { ox: -3, oy: -3, w: 33, h: 23 }],
  ])('covers %j at %d with a pixel to spare', (bounds, scale, box) => {
    expect(stampBox(bounds, scale)).toEqual(box);
  });
});

describe('shelf', () => {
  it('fills rows left to right, starts a row under the tallest box, and refuses what no longer fits', () => {
    const place = shelf(100);
    expect([place(60, 10), place(40, 30), place(10, 10), place(100, 50), place(100, 20), place(101, 1)]).toEqual([
      { x: 0, y: 0 },
      { x: 60, y: 0 },
      { x: 0, y: 30 },
      { x: 0, y: 40 },
      null,
      null,
    ]);
  });
});

describe('NodeStamps', () => {
  it('paints each look once per scale, each stamp on its own part of the atlas', () => {
    const stamps = new NodeStamps();
    const a = look('a', 30);
    const b = look('b', 40);
    stamps.prepare([a, b], 1);
    stamps.prepare([a, b], 1);
    expect([a.paint.mock.calls.length, b.paint.mock.calls.length]).toEqual([1, 1]);
    expect(stamps.stamp('a')).toMatchObject({ sx: 0, sy: 0, w: 30 });
    expect(stamps.stamp('b')).toMatchObject({ sx: 30, sy: 0, w: 40 });
    stamps.prepare([a], 0.5);
    expect(a.paint).toHaveBeenCalledTimes(2);
    expect(stamps.stamp('b')).toBeNull();
  });

  it("starts a full atlas again with the drawing's looks, and draws in place what one drawing cannot fit", () => {
    const stamps = new NodeStamps();
    // Two 1024 × 600 stamps cannot share the atlas.
    const [a, b, c] = ['a', 'b', 'c'].map((k) => look(k, 1024, 600));
    stamps.prepare([a], 1);
    stamps.prepare([b], 1);
    expect(stamps.stamp('a')).toBeNull();
    expect(stamps.stamp('b')).toMatchObject({ sx: 0, sy: 0 });
    stamps.prepare([b, c], 1);
    expect([stamps.stamp('b'), stamps.stamp('c')].filter(Boolean)).toHaveLength(1);
    const huge = look('huge', 2000);
    stamps.prepare([huge], 1);
    expect(stamps.stamp('huge')).toBeNull();
    expect(huge.paint).not.toHaveBeenCalled();
  });
});
