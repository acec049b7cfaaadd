import type { Edge, Node } from '@vantrel/document';
import { drawnEnds, type CardRecord, type DrawnEdge } from '../collapsedEnds';
import type { Rect } from '../marqueeSelection';
import { edgeExtent } from './viewportCulling';

interface Entry {
  from: Node | undefined;
  to: Node | undefined;
  hiddenIn: ReadonlyMap<string, string>;
  cards: ReadonlyMap<string, CardRecord>;
  ends: DrawnEdge | null;
  extent: Rect | null;
}

/**
 * The drawn ends and extent of each edge, kept while the edge record, its two end nodes and the
 * collapsed boxes are the same objects: a one-node drag recomputes only that node's edges.
 */
export class DrawnEdgeCache {
  private entries = new WeakMap<Edge, Entry>();

  private entry(e: Edge, nodes: Record<string, Node>, hiddenIn: Map<string, string>, cards: ReadonlyMap<string, CardRecord>): Entry {
    const from = nodes[e.from];
    const to = nodes[e.to];
    const hit = this.entries.get(e);
    if (hit && hit.from === from && hit.to === to && hit.hiddenIn === hiddenIn && hit.cards === cards) return hit;
    const ends = drawnEnds(e, nodes, hiddenIn, (b) => cards.get(b));
    const fresh = { from, to, hiddenIn, cards, ends, extent: null };
    this.entries.set(e, fresh);
    return fresh;
  }

  ends(e: Edge, nodes: Record<string, Node>, hiddenIn: Map<string, string>, cards: ReadonlyMap<string, CardRecord>): DrawnEdge | null {
    return this.entry(e, nodes, hiddenIn, cards).ends;
  }

  /** The extent of an edge whose `ends` were just asked for. */
  extent(e: Edge, nodes: Record<string, Node>, hiddenIn: Map<string, string>, cards: ReadonlyMap<string, CardRecord>): Rect | null {
    const hit = this.entry(e, nodes, hiddenIn, cards);
    if (!hit.ends) return null;
    hit.extent ??= edgeExtent(e, hit.ends.from, hit.ends.to, hit.ends.fromSide, hit.ends.toSide);
    return hit.extent;
  }
}

/** One extent per record object, so unchanged items are not measured again on every layer rebuild. */
export function cachedExtent<T extends object>(cache: WeakMap<T, Rect>, record: T, measure: (r: T) => Rect): Rect {
  let r = cache.get(record);
  if (!r) {
    r = measure(record);
    cache.set(record, r);
  }
  return r;
}
