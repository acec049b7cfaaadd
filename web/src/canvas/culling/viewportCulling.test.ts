import { describe, expect, it } from 'vitest';
import type { Edge, Node } from '@vantrel/document';
import { edgeShape } from '../../geometry';
import { edgeLabelBox } from '../views/itemLayout';
import { boxExtent, contains, edgeExtent, meets, nextWindow, nodeExtent, textExtent, visibleRect, windowStep, type WindowStep } from './viewportCulling';

const inside = (r: { x: number; y: number; w: number; h: number }, x: number, y: number) =>
  x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h;

/** Every coordinate pair written in path data. */
function pathPoints(d: string): { x: number; y: number }[] {
  return [...d.matchAll(/(-?[\d.]+),(-?[\d.]+)/g)].map((m) => ({ x: Number(m[1]), y: Number(m[2]) }));
}

describe('the view window', () => {
  it('is the canvas rectangle the viewport shows', () => {
    expect(visibleRect({ x: 100, y: -50, z: 2 }, 800, 600)).toEqual({ x: -50, y: 25, w: 400, h: 300 });
  });

  it('is kept while the view stays inside it and replaced when the view leaves it or shrinks far inside', () => {
    const first = nextWindow(null, { x: 0, y: 0, w: 100, h: 100 });
    expect(contains(first, { x: 0, y: 0, w: 100, h: 100 })).toBe(true);
    expect(nextWindow(first, { x: 10, y: -10, w: 100, h: 100 })).toBe(first);
    expect(nextWindow(first, { x: -5, y: -5, w: 110, h: 110 })).toBe(first);
    const moved = nextWindow(first, { x: 90, y: 0, w: 100, h: 100 });
    expect(moved).not.toBe(first);
    expect(contains(moved, { x: 90, y: 0, w: 100, h: 100 })).toBe(true);
    expect(nextWindow(first, { x: 40, y: 40, w: 10, h: 10 })).not.toBe(first);
  });

  // A 100 × 100 view: windows reach 15 beyond each side, a pan's new window 9 further ahead and 6 behind.
  it.each([
    ['right', { x: 90, y: 0 }, { x: 90 - 6, y: -15 }],
    ['left and up', { x: -90, y: -30 }, { x: -90 - 24, y: -30 - 24 }],
    ['down and right', { x: 30, y: 60 }, { x: 30 - 6, y: 60 - 6 }],
  ])('a pan %s that leaves the window gets one leading the way it moved', (_way, to, at) => {
    const first = nextWindow(null, { x: 0, y: 0, w: 100, h: 100 });
    const visible = { ...to, w: 100, h: 100 };
    const next = nextWindow(first, visible);
    expect(next).toEqual({ ...at, w: 130, h: 130 });
    expect(contains(next, visible)).toBe(true);
  });

  it('a turn back after a pan stays in its window, and a zoom or the first window is centred', () => {
    const first = nextWindow(null, { x: 0, y: 0, w: 100, h: 100 });
    expect(first).toEqual({ x: -15, y: -15, w: 130, h: 130 });
    const panned = nextWindow(first, { x: 90, y: 0, w: 100, h: 100 });
    expect(nextWindow(panned, { x: 86, y: 0, w: 100, h: 100 })).toBe(panned);
    expect(nextWindow(panned, { x: 200, y: 0, w: 50, h: 50 })).toEqual({ x: 192.5, y: -7.5, w: 65, h: 65 });
    expect(nextWindow(first, { x: 30, y: 30, w: 10, h: 10 })).toEqual({ x: 28.5, y: 28.5, w: 13, h: 13 });
  });

  // From the window made for a 100 × 100 view at (0, 0), which reaches 15 beyond each side; the next one
  // is asked ahead once a pan is within 12 of the edge it moves towards.
  it.each<[string, { x: number; y: number; w?: number; h?: number }, WindowStep['kind']]>([
    ['a pan right with 13 still to go', { x: 2, y: 0 }, 'keep'],
    ['a pan right with 11 still to go', { x: 4, y: 0 }, 'ahead'],
    ['a pan up with 11 still to go', { x: 0, y: -4 }, 'ahead'],
    ['a pan left, near the right edge it moves away from', { x: -2, y: 0 }, 'keep'],
    ['a pan that has left the window', { x: 16, y: 0 }, 'now'],
    ['a zoom out near the edges', { x: -12, y: -12, w: 124, h: 124 }, 'keep'],
    ['a zoom out past the edges', { x: -16, y: -16, w: 132, h: 132 }, 'now'],
    ['no move at all', { x: 0, y: 0 }, 'keep'],
  ])('%s asks %s', (_, at, kind) => {
    const first = nextWindow(null, { x: 0, y: 0, w: 100, h: 100 });
    const visible = { w: 100, h: 100, ...at };
    const step = windowStep(first, visible);
    expect(step.kind).toBe(kind);
    if (step.kind !== 'keep') expect(contains(step.win, visible)).toBe(true);
  });

  it('a window asked ahead leads the pan, so the pan goes on inside it without asking again at once', () => {
    const first = nextWindow(null, { x: 0, y: 0, w: 100, h: 100 });
    const step = windowStep(first, { x: 4, y: 0, w: 100, h: 100 });
    expect(step).toEqual({ kind: 'ahead', win: { x: 4 - 6, y: -15, w: 130, h: 130 } });
    if (step.kind !== 'ahead') return;
    expect(windowStep(step.win, { x: 10, y: 0, w: 100, h: 100 }).kind).toBe('keep');
    expect(windowStep(step.win, { x: 17, y: 0, w: 100, h: 100 }).kind).toBe('ahead');
  });

  it.each([
    [{ x: 10, y: 0, w: 10, h: 10 }, true],
    [{ x: 10.01, y: 0, w: 10, h: 10 }, false],
    [{ x: -5, y: -5, w: 30, h: 30 }, true],
    [{ x: 0, y: -20, w: 10, h: 19 }, false],
  ])('rectangles meet when they share a point, touching included: %j', (b, expected) => {
    expect(meets({ x: 0, y: 0, w: 10, h: 10 }, b)).toBe(expected);
  });
});

describe('item extents', () => {
  const a: Node = { type: 'server', label: 'A', x: 0, y: 0 };
  const b: Node = { type: 'server', label: 'B', x: 400, y: 300, w: 200, h: 120 };

  it.each<[string, Partial<Edge>]>([
    ['orthogonal', {}],
    ['orthogonal with bends', { points: [{ x: -300, y: 500 }, { x: 900, y: -200 }] }],
    ['straight', { curve: 'straight' }],
    ['curved, leaving away from its target', { curve: 'curved', fromSide: 'top' }],
    ['curved through one bend', { curve: 'curved', via: { x: 800, y: -400 } }],
    ['curved through bends', { curve: 'curved', points: [{ x: -200, y: 600 }, { x: 900, y: 700 }, { x: 100, y: -300 }] }],
    ['labelled, the label moved away', { label: 'a long label\nline two', labelOffset: { x: -700, y: 450 } }],
    ['with chips', { patterns: ['retry', 'timeout', 'breaker'] }],
  ])('an edge %s lies inside its extent', (_, part) => {
    const e: Edge = { from: 'a', to: 'b', fromSide: 'bottom', toSide: 'left', ...part };
    const ext = edgeExtent(e, a, b);
    const shape = edgeShape(e, a, b);
    for (const p of pathPoints(shape.d)) expect(inside(ext, p.x, p.y), `${p.x},${p.y}`).toBe(true);
    const off = e.labelOffset ?? { x: 0, y: 0 };
    if (e.label) {
      const box = edgeLabelBox(e.label);
      const cx = shape.mid.x + off.x;
      const cy = shape.mid.y + off.y;
      for (const [dx, dy] of [[-1, -1], [1, 1]]) expect(inside(ext, cx + (dx * box.w) / 2, cy + (dy * box.h) / 2)).toBe(true);
    }
    if (e.patterns) expect(inside(ext, shape.mid.x - 115, shape.mid.y - 24 - 3 * 24)).toBe(true);
  });

  it('a node covers its pills, its chip rows and its port ring', () => {
    const n: Node = { type: 'server', label: 'N', x: 100, y: 100, w: 48, h: 40, patterns: ['retry', 'timeout'] };
    const ext = nodeExtent(n);
    for (const [x, y] of [[92, 91], [96, 96], [152, 144], [124 - 115, 140 + 22 + 24], [124 + 115, 140 + 22 + 24]]) {
      expect(inside(ext, x, y), `${x},${y}`).toBe(true);
    }
  });

  it('a collapsed box covers its card and shadow whatever its stored size; an expanded one its frame', () => {
    const card = boxExtent({ x: 0, y: 0, w: 40, h: 40, collapsed: true } as never);
    expect(inside(card, 156, -6) && inside(card, 150, 100)).toBe(true);
    const frame = boxExtent({ x: 0, y: 0, w: 480, h: 300 } as never);
    expect(inside(frame, 486, 306)).toBe(true);
  });

  it('a note covers its lines at its size, wide glyphs included', () => {
    const ext = textExtent({ x: 0, y: 0, text: 'ｗｉｄｅ\nsecond line', size: 20 });
    expect(inside(ext, 11 * 20, -20)).toBe(true);
    expect(inside(ext, 0, 24 + 8)).toBe(true);
  });
});
