/**
 * Which of a window's edges, notes and nodes are mounted as SVG views while a zoom's new window is
 * mounted over several frames. One commit of the many views a zoomed-out window holds (some 16,000
 * elements) takes the page for a quarter of a second, so such a window's newcomers are mounted a slice
 * a frame, with the far picture drawing the whole window under them until the last slice.
 */
import type { ShownItems } from './useShownItems';

export type SlicedLists = Pick<ShownItems, 'nodes' | 'edges' | 'texts'>;
type Kind = keyof SlicedLists;
/** The ids mounted so far, by kind. */
export type Held = Record<Kind, ReadonlySet<string>>;

const KINDS: Kind[] = ['edges', 'texts', 'nodes'];
/** Rough SVG elements per view: a node has its body, shadow, icon, ports and badges. */
const WEIGHT: Record<Kind, number> = { nodes: 8, edges: 3, texts: 2 };
/**
 * SVG elements mounted per frame. Each commit into the large picture costs its style, layout and paint
 * walks over every mounted view besides the new ones, so a few large slices take less than many small.
 */
export const SLICE_ELEMENTS = 1200;
/** Newcomers of more SVG elements than this are mounted in slices, over the far picture. */
export const SLICED_FROM = 200;

export const heldOf = (lists: SlicedLists): Held => ({ nodes: new Set(lists.nodes), edges: new Set(lists.edges), texts: new Set(lists.texts) });

/** Whether the views of `shown` that `held` lacks come to more than `budget` elements. */
export function needsSlices(shown: SlicedLists, held: Held, budget = SLICED_FROM): boolean {
  let weight = 0;
  for (const kind of KINDS) {
    for (const id of shown[kind]) {
      if (held[kind].has(id)) continue;
      weight += WEIGHT[kind];
      if (weight > budget) return true;
    }
  }
  return false;
}

/**
 * The held ids still shown, with the next slice of those not held yet; null once nothing shown is left
 * out, when every shown view is mounted and the slices end. Ids that have left the window are let go,
 * so an item coming back into a later window waits for its slice like any other.
 */
export function nextSlice(held: Held, shown: SlicedLists, budget = SLICE_ELEMENTS): Held | null {
  let left = budget;
  let pending = false;
  const out = {} as Record<Kind, Set<string>>;
  for (const kind of KINDS) {
    const ids = new Set<string>();
    for (const id of shown[kind]) {
      if (held[kind].has(id)) ids.add(id);
      else if (left > 0) {
        ids.add(id);
        left -= WEIGHT[kind];
      } else pending = true;
    }
    out[kind] = ids;
  }
  return pending ? out : null;
}
