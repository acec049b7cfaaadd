import { describe, expect, it } from 'vitest';
import type { Document, Node } from '@vantrel/document';
import { centreAt100, contextMenuAt, fitTransform, nodeBounds, zoomAt, zoomTo } from './viewMath';

function doc(nodes: Record<string, Partial<Node> & { x: number; y: number }> = {}): Document {
  const full: Record<string, Node> = {};
  for (const [id, n] of Object.entries(nodes)) full[id] = { type: 'server', label: id, ...n };
  return {
    docVersion: 1,
    id: 'd',
    name: 'd',
    nodes: full,
    edges: {},
    meta: { createdAt: '2024-01-01T00:00:00.000Z', modifiedAt: '2024-01-01T00:00:00.000Z' },
  } as Document;
}

describe('zoom', () => {
  it.each([
    [{ x: 0, y: 0, z: 1 }, 10, 2.5],
    [{ x: 0, y: 0, z: 1 }, 0.01, 0.2],
    [{ x: 10, y: 20, z: 0.5 }, 2, 1],
  ])('zoomAt from %j by %s gives z %s and keeps the point under the pointer', (view, f, z) => {
    const px = 300;
    const py = 200;
    const worldX = (px - view.x) / view.z;
    const worldY = (py - view.y) / view.z;
    const next = zoomAt(view, px, py, f);
    expect(next.z).toBe(z);
    expect(worldX * next.z + next.x).toBeCloseTo(px);
    expect(worldY * next.z + next.y).toBeCloseTo(py);
  });

  it('zoomTo zooms about the viewport centre, or (400, 300) without one', () => {
    const view = { x: 0, y: 0, z: 1 };
    expect(zoomTo(view, 2, { width: 1000, height: 600 })).toEqual({ x: -500, y: -300, z: 2 });
    expect(zoomTo(view, 2, null)).toEqual({ x: -400, y: -300, z: 2 });
    expect(zoomTo(view, 9, null).z).toBe(2.5);
  });
});

describe('placement', () => {
  it('measures nodes only, with 150 × 100 for nodes without a size', () => {
    expect(nodeBounds(doc())).toBeNull();
    expect(nodeBounds(doc({ a: { x: 10, y: 20 }, b: { x: 300, y: -5, w: 60, h: 40 } }))).toEqual({
      minX: 10,
      minY: -5,
      maxX: 360,
      maxY: 120,
    });
  });

  it.each([
    ['empty document, no viewport', doc(), null, { x: 200, y: 150, z: 1 }],
    ['empty document, 800 × 600', doc(), { width: 800, height: 600 }, { x: 100, y: 100, z: 1 }],
    ['one node centred', doc({ a: { x: 100, y: 100 } }), { width: 1000, height: 700 }, { x: 325, y: 200, z: 1 }],
  ])('openAt100: %s', (_, d, viewport, view) => {
    expect(centreAt100(d, viewport)).toEqual(view);
  });

  it('fitView of a single small node stops at zoom 2', () => {
    const view = fitTransform(doc({ a: { x: 40, y: 40, w: 40, h: 32 } }), { width: 1200, height: 900 })!;
    expect(view.z).toBe(2);
    // The node's centre lands in the viewport's centre.
    expect(60 * view.z + view.x).toBeCloseTo(600);
    expect(56 * view.z + view.y).toBeCloseTo(450);
  });

  it('fitView keeps a 90-unit margin around a large diagram and clamps at 0.2', () => {
    const d = doc({ a: { x: 0, y: 0 }, b: { x: 1850, y: 400 } });
    const view = fitTransform(d, { width: 1000, height: 700 })!;
    expect(view.z).toBeCloseTo(1000 / (2000 + 180));
    const huge = fitTransform(doc({ a: { x: 0, y: 0 }, b: { x: 100000, y: 0 } }), { width: 1000, height: 700 })!;
    expect(huge.z).toBe(0.2);
    expect(fitTransform(doc(), { width: 1000, height: 700 })).toBeNull();
  });

  it('fitView frames boxes and notes as image export does, not only the nodes', () => {
    const d = { ...doc({ a: { x: 0, y: 0 } }), boxes: { k: { x: 600, y: 400, w: 480, h: 300 } }, texts: { t: { x: -400, y: -200, text: 'note' } } };
    const view = fitTransform(d, { width: 1000, height: 700 })!;
    // Content spans x -400 .. 1080 and y -213 .. 700 (a note's cap height, the box's frame).
    expect(view.z).toBeCloseTo(Math.min(1000 / (1480 + 180), 700 / (913 + 180)));
    expect(-400 * view.z + view.x).toBeCloseTo((1000 - 1480 * view.z) / 2);
  });

  it.each([
    ['inside', { clientX: 150, clientY: 120 }, { x: 50, y: 20 }],
    ['bottom-right corner', { clientX: 900, clientY: 620 }, { x: 800 - 210, y: 600 - 290 }],
    ['above and left', { clientX: 0, clientY: 0 }, { x: 4, y: 4 }],
  ])('context menu %s', (_, pointer, at) => {
    const target = { kind: 'canvas' as const, wx: 1, wy: 2 };
    expect(contextMenuAt(pointer, { left: 100, top: 100, width: 800, height: 600 }, target)).toEqual({ ...at, target });
  });
});
