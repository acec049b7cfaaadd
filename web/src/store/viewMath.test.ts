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

  /** The nodes whose rectangle shows in a viewport of the given size under the view. */
  const nodesInSight = (d: Document, view: { x: number; y: number; z: number }, W: number, H: number) =>
    Object.keys(d.nodes).filter((id) => {
      const n = d.nodes[id];
      const l = n.x * view.z + view.x;
      const t = n.y * view.z + view.y;
      return l < W && l + (n.w ?? 150) * view.z > 0 && t < H && t + (n.h ?? 100) * view.z > 0;
    });

  const grid = (cols: number, rows: number, extra: Record<string, Partial<Node> & { x: number; y: number }> = {}) => {
    const nodes: Record<string, Partial<Node> & { x: number; y: number }> = { ...extra };
    for (let i = 0; i < cols * rows; i++) nodes[`n${i}`] = { x: (i % cols) * 200, y: Math.floor(i / cols) * 160 };
    return doc(nodes);
  };
  const ring = () => {
    const nodes: Record<string, { x: number; y: number }> = {};
    for (let i = 0; i < 60; i++) nodes[`r${i}`] = { x: 20000 * Math.cos(i / 9.55), y: 20000 * Math.sin(i / 9.55) };
    return doc(nodes);
  };

  it.each([
    // Nodes over 20,000 units with a row of boxes reaching 56,000 units to the right, as a large design has.
    ['a far row of boxes', { ...grid(100, 70), boxes: Object.fromEntries(Array.from({ length: 140 }, (_, i) => [`b${i}`, { x: i * 400, y: -400, w: 380, h: 300 }])) }],
    ['two nodes 100,000 units apart', doc({ a: { x: 0, y: 0 }, b: { x: 100000, y: 0 } })],
    ['nodes on a ring around empty canvas', ring()],
    ['a tall column with a note far below', { ...grid(1, 400), texts: { t: { x: 0, y: 400000, text: 'far' } } }],
  ])('fitView of content larger than the smallest zoom shows nodes: %s', (_, d) => {
    const view = fitTransform(d, { width: 910, height: 816 })!;
    expect(view.z).toBe(0.2);
    expect(nodesInSight(d, view, 910, 816).length).toBeGreaterThan(0);
  });

  it('fitView still centres content on the axis where it fits at the smallest zoom', () => {
    // 1,000 nodes zigzag along a row 200,000 units long and 400 high: the height fits and stays centred.
    const nodes: Record<string, { x: number; y: number }> = {};
    for (let i = 0; i < 1000; i++) nodes[`z${i}`] = { x: i * 200, y: (i % 2) * 300 };
    const d = doc(nodes);
    const view = fitTransform(d, { width: 1000, height: 700 })!;
    expect(200 * view.z + view.y).toBeCloseTo(350);
    expect(nodesInSight(d, view, 1000, 700).length).toBeGreaterThan(10);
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
