import type { ViewTransform } from '../../store/uiTypes';
import { MIND_NODE_H, type MindLayoutEntry } from './mindLayout';

export const MIND_WHEEL_MIN = 0.25;
export const MIND_FIT_MAX = 1.4;
export const MIND_ZOOM_MAX = 2.5;
/** Movement in screen pixels before a press on a topic becomes a drag. */
export const MIND_DRAG_THRESHOLD = 5;

const clamp = (v: number, a: number, b: number) => Math.max(a, Math.min(b, v));

/** Frames every laid-out topic; null when there is nothing to lay out, so the view stays. */
export function fitMindView(entries: readonly MindLayoutEntry[], area: { width: number; height: number }): ViewTransform | null {
  if (entries.length === 0) return null;
  let left = Infinity;
  let right = -Infinity;
  let top = Infinity;
  let bottom = -Infinity;
  for (const e of entries) {
    left = Math.min(left, e.x - e.w / 2);
    right = Math.max(right, e.x + e.w / 2);
    top = Math.min(top, e.y);
    bottom = Math.max(bottom, e.y);
  }
  left -= 60;
  right += 60;
  top -= 80;
  bottom += 80;
  const z = clamp(Math.min(area.width / (right - left), area.height / (bottom - top)), MIND_WHEEL_MIN, MIND_FIT_MAX);
  return { x: area.width / 2 - ((left + right) / 2) * z, y: area.height / 2 - ((top + bottom) / 2) * z, z };
}

/** Ctrl/Cmd+wheel: zooms about the pointer (px, py, relative to the canvas area) within 25–250 %. */
export function wheelZoomView(view: ViewTransform, px: number, py: number, deltaY: number): ViewTransform {
  const z = clamp(view.z * (deltaY < 0 ? 1.08 : 0.93), MIND_WHEEL_MIN, MIND_ZOOM_MAX);
  return { x: px - ((px - view.x) / view.z) * z, y: py - ((py - view.y) / view.z) * z, z };
}

/** Arrow Up/Down: the topic strictly above or below with the smallest vertical + horizontal/3 distance. */
export function verticalNeighbour(entries: readonly MindLayoutEntry[], from: MindLayoutEntry, dir: -1 | 1): string | null {
  let best: string | null = null;
  let bestScore = Infinity;
  for (const e of entries) {
    if (e.id === from.id) continue;
    const dy = (e.y - from.y) * dir;
    if (dy <= 0) continue;
    const score = dy + Math.abs(e.x - from.x) / 3;
    if (score < bestScore) {
      bestScore = score;
      best = e.id;
    }
  }
  return best;
}

/** Arrow Right/Left: the nearest-in-height child on that side, else the parent when it lies there. */
export function sideNeighbour(
  entries: readonly MindLayoutEntry[],
  byId: ReadonlyMap<string, MindLayoutEntry>,
  from: MindLayoutEntry,
  dir: -1 | 1,
): string | null {
  let best: string | null = null;
  let bestDy = Infinity;
  for (const e of entries) {
    if (e.n.parent !== from.id || (e.x - from.x) * dir <= 0) continue;
    const dy = Math.abs(e.y - from.y);
    if (dy < bestDy) {
      bestDy = dy;
      best = e.id;
    }
  }
  if (best !== null) return best;
  const parent = from.n.parent === null ? undefined : byId.get(from.n.parent);
  return parent && (parent.x - from.x) * dir > 0 ? parent.id : null;
}

/** The first topic outside the dragged subtree whose centre is close enough to the pointer to drop on. */
export function dropTargetAt(
  entries: readonly MindLayoutEntry[],
  dragged: ReadonlySet<string>,
  p: { x: number; y: number },
): string | null {
  for (const e of entries) {
    if (dragged.has(e.id)) continue;
    if (Math.abs(p.x - e.x) <= e.w / 2 + 10 && Math.abs(p.y - e.y) <= MIND_NODE_H / 2 + 8) return e.id;
  }
  return null;
}

/** The branch between a topic and its parent: one cubic curve, control points at the horizontal midpoint. */
export function branchPath(parent: MindLayoutEntry, topic: MindLayoutEntry, parentY: number, topicY: number): string {
  const k = topic.x >= parent.x ? 1 : -1;
  const x1 = parent.x + (k * parent.w) / 2;
  const x2 = topic.x - (k * topic.w) / 2;
  const mx = (x1 + x2) / 2;
  return `M${x1} ${parentY}C${mx} ${parentY} ${mx} ${topicY} ${x2} ${topicY}`;
}
