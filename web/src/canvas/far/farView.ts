/** When the canvas draws its far picture, and which items it still mounts as SVG views then. */
import type { Document, Edge, Node, Text } from '@vantrel/document';
import type { MultiSelection, SelectionRef } from '../../store/useDoc';
import type { CardRecord } from '../collapsedEnds';
import type { Held } from '../culling/mountSlices';
import type { ShownItems } from '../culling/useShownItems';
import { meets, nodeExtent, textExtent } from '../culling/viewportCulling';
import type { Rect } from '../marqueeSelection';

/**
 * Below this zoom edges, notes and nodes are drawn as one picture (FarLayer): their labels, under 4.4
 * screen pixels, are left out there (ViewGroup), and mounting the many items such a view shows would
 * take the page for seconds.
 */
export const FAR_ZOOM = 0.35;

export const isFar = (z: number) => z < FAR_ZOOM;

/**
 * The SVG views still mounted over the far picture: boxes (few, and under the picture), the selected
 * items, and the items whose extent meets the probe around the pointer, so hover, presses and drags
 * reach the same views as at any zoom; while a window is mounted in slices, also those `held` so far.
 */
export function farMounted(
  shown: ShownItems,
  doc: Document,
  probe: Rect | null,
  selection: SelectionRef | null,
  multi: MultiSelection | null,
  hiddenIn: Map<string, string>,
  cards: ReadonlyMap<string, CardRecord>,
  held: Held | null = null,
): Pick<ShownItems, 'boxes' | 'nodes' | 'edges' | 'texts'> {
  const pinned = (kind: SelectionRef['kind'], list: readonly string[] | undefined) => {
    const ids = new Set(list);
    if (selection?.kind === kind) ids.add(selection.id);
    return ids;
  };
  const pick = (ids: string[], kind: SelectionRef['kind'], list: readonly string[] | undefined, extent: (id: string) => Rect | null) => {
    const keep = pinned(kind, list);
    const sliced = held?.[`${kind}s` as keyof Held];
    return ids.filter((id) => {
      if (keep.has(id) || sliced?.has(id)) return true;
      if (!probe) return false;
      const r = extent(id);
      return r !== null && meets(r, probe);
    });
  };
  return {
    boxes: shown.boxes,
    nodes: pick(shown.nodes, 'node', multi?.nodes, (id) => nodeExtent(doc.nodes[id] as Node)),
    edges: pick(shown.edges, 'edge', multi?.edges, (id) => shown.edgeCache.extent(doc.edges[id] as Edge, doc.nodes, hiddenIn, cards)),
    texts: pick(shown.texts, 'text', multi?.texts, (id) => textExtent(doc.texts![id] as Text)),
  };
}
