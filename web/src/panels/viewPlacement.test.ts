import { describe, expect, it } from 'vitest';
import { clickPlacement, jitter, viewportCentre, worldAt } from './viewPlacement';

const seq = (...values: number[]) => {
  let i = 0;
  return () => values[i++];
};

describe('view placement', () => {
  it('takes the viewport centre from its client size, or (400, 300) without one', () => {
    expect(viewportCentre({ clientWidth: 1000, clientHeight: 701 })).toEqual({ x: 500, y: 350.5 });
    expect(viewportCentre(null)).toEqual({ x: 400, y: 300 });
  });

  it('maps a screen point through the view to a rounded world point', () => {
    expect(worldAt({ x: 400, y: 300 }, { x: 80, y: 40, z: 0.9 })).toEqual({ x: 356, y: 289 });
    expect(worldAt({ x: 400, y: 300 }, { x: 0, y: 0, z: 2 })).toEqual({ x: 200, y: 150 });
  });

  it.each([
    [0, -24],
    [0.5, 0],
    [0.9999, 24],
    [0.26, -12],
  ])('jitter of r = %s is %s', (r, j) => {
    expect(jitter(r)).toBe(j);
  });

  it('centres a default-size node on the view, rounded before the jitter is added', () => {
    const view = { x: 80, y: 40, z: 0.9 };
    // (400 − 80) / 0.9 − 75 = 280.56 → 281; (300 − 40) / 0.9 − 50 = 238.89 → 239.
    expect(clickPlacement({ x: 400, y: 300 }, view, seq(0.5, 0.5))).toEqual({ x: 281, y: 239 });
    expect(clickPlacement({ x: 400, y: 300 }, view, seq(0, 0.9999))).toEqual({ x: 257, y: 263 });
  });
});
