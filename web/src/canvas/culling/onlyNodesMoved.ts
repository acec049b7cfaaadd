import type { Document, Node } from '@vantrel/document';
import { changedRecords } from './changedRecords';

/**
 * Whether `next` differs from `prev` at most in where nodes sit: the same node ids in the same order,
 * every other field of the document the same object, and each changed node equal apart from `x` and
 * `y`. Lets work that ignores positions (risk findings) skip the frames of a drag.
 */
export function onlyNodesMoved(prev: Document, next: Document): boolean {
  if (prev === next) return true;
  const keys = new Set([...Object.keys(prev), ...Object.keys(next)]);
  for (const k of keys) {
    if (k !== 'nodes' && prev[k as keyof Document] !== next[k as keyof Document]) return false;
  }
  const changed = changedRecords(prev.nodes, next.nodes);
  return changed !== null && changed.every((id) => sameApartFromPlace(prev.nodes[id], next.nodes[id]));
}

function sameApartFromPlace(a: Node, b: Node): boolean {
  const ka = Object.keys(a) as (keyof Node)[];
  if (ka.length !== Object.keys(b).length) return false;
  for (const k of ka) {
    if (k === 'x' || k === 'y') continue;
    if (!Object.prototype.hasOwnProperty.call(b, k) || a[k] !== b[k]) return false;
  }
  return true;
}
