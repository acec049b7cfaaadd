import type { Node } from '@vantrel/document';
import { NODE_H, NODE_W } from '../geometry';

/**
 * Node members whose default is stored as an absent member, never as the value itself, so a node
 * sized back to 150 × 100 or made fully opaque again reads exactly like one that never changed.
 */
const NODE_DEFAULTS: Partial<Record<keyof Node, unknown>> = { w: NODE_W, h: NODE_H, opacity: 1 };

/** The patch with each member equal to its default turned into a removal (undefined). */
export function withoutNodeDefaults(patch: Partial<Node>): Partial<Node> {
  const out: Partial<Node> = { ...patch };
  for (const key of Object.keys(out) as (keyof Node)[]) {
    if (Object.hasOwn(NODE_DEFAULTS, key) && out[key] === NODE_DEFAULTS[key]) out[key] = undefined;
  }
  return out;
}
