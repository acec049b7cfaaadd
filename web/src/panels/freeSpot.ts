import { mapValues } from '@vantrel/document';
import { nodeHeight, nodeWidth, type Placed } from '../geometry';

/** Clearance a placed rectangle keeps from every node. */
export const SPOT_CLEARANCE = 24;
const RING_STEP = 90;
const RINGS = 12;
const DIRECTIONS: ReadonlyArray<readonly [number, number]> = [
  [1, 0], [0, 1], [1, 1], [-1, 0], [0, -1], [-1, 1], [1, -1], [-1, -1],
];

function blocked(a: number, b: number, w: number, h: number, nodes: readonly Placed[]): boolean {
  const m = SPOT_CLEARANCE;
  // Strict inequalities: a rectangle that touches the margin exactly counts as free.
  return nodes.some((n) =>
    a < n.x + nodeWidth(n) + m && a + w > n.x - m && b < n.y + nodeHeight(n) + m && b + h > n.y - m);
}

/**
 * A position for a w × h rectangle at (x, y), or on the first ring around it (steps of 90, eight
 * directions, twelve rings) that keeps clear of every node; (x, y) itself when all are taken.
 * Only nodes are obstacles: boxes and notes may overlap.
 */
export function findFreeSpot(
  x: number, y: number, w: number, h: number, nodes: Readonly<Record<string, Placed>>,
): { x: number; y: number } {
  const list = mapValues(nodes);
  if (!blocked(x, y, w, h, list)) return { x, y };
  for (let k = 1; k <= RINGS; k++) {
    const step = RING_STEP * k;
    for (const [dx, dy] of DIRECTIONS) {
      const a = x + dx * step;
      const b = y + dy * step;
      if (!blocked(a, b, w, h, list)) return { x: a, y: b };
    }
  }
  return { x, y };
}
