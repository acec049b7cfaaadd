import { useMemo, useRef } from 'react';
import type { Box, Document, Node, Text } from '@vantrel/document';
import type { MultiSelection, SelectionRef } from '../../store/useDoc';
import type { CardRecord } from '../collapsedEnds';
import type { ItemKind } from '../canvasPoint';
import type { Rect } from '../marqueeSelection';
import { changedRecords } from './changedRecords';
import { cachedExtent, DrawnEdgeCache } from './drawnEdgeCache';
import { edgesByNode, ShownIds } from './shownIds';
import { boxExtent, meets, nodeExtent, textExtent } from './viewportCulling';

/** The ids of each layer's items to mount, in map order, and the drawn ends of the shown edges. */
export interface ShownItems {
  boxes: string[];
  nodes: string[];
  edges: string[];
  texts: string[];
  edgeCache: DrawnEdgeCache;
}

/** Ids of the selected items by kind: they stay mounted off screen, as a drag may carry them there. */
function pinnedIds(selection: SelectionRef | null, multi: MultiSelection | null): Record<ItemKind, ReadonlySet<string>> {
  const out = {
    node: new Set(multi?.nodes),
    edge: new Set(multi?.edges),
    text: new Set(multi?.texts),
    box: new Set(multi?.boxes),
  };
  if (selection) out[selection.kind].add(selection.id);
  return out;
}

/**
 * Which items meet the cull window (`useCullWindow`): `undefined` mounts nothing, `null` everything.
 * Items far from the view are not mounted: drawing, styling and painting them cost every frame.
 */
export function useShownItems(
  doc: Document,
  win: Rect | null | undefined,
  selection: SelectionRef | null,
  multi: MultiSelection | null,
  hiddenIn: Map<string, string>,
  cards: ReadonlyMap<string, CardRecord>,
): ShownItems {
  const pinned = useMemo(() => pinnedIds(selection, multi), [selection, multi]);
  const edgeCache = useRef(new DrawnEdgeCache()).current;
  const extents = useRef({ node: new WeakMap<Node, Rect>(), text: new WeakMap<Text, Rect>(), box: new WeakMap<Box, Rect>() }).current;
  const shown = (kind: ItemKind, id: string, extent: Rect | null) =>
    win !== undefined && (win === null || pinned[kind].has(id) || (extent !== null && meets(extent, win)));

  // Boxes and notes are tested in full whenever their map changes; nodes and edges retest what changed.
  const scan = <T extends object>(map: Readonly<Record<string, T>> | undefined, kind: ItemKind, cache: WeakMap<T, Rect>, measure: (r: T) => Rect) => {
    const out: string[] = [];
    for (const id in map) if (shown(kind, id, win ? cachedExtent(cache, map[id], measure) : null)) out.push(id);
    return out;
  };
  const boxes = useMemo(() => scan(doc.boxes, 'box', extents.box, boxExtent), [doc.boxes, win, pinned]);
  const texts = useMemo(() => scan(doc.texts, 'text', extents.text, textExtent), [doc.texts, win, pinned]);

  // A drag changes a few records per frame: only the items they touch are tested against the window.
  const nodeIds = useRef(new ShownIds()).current;
  const edgeIds = useRef(new ShownIds()).current;
  const lastScan = useRef<{ nodes: Document['nodes']; edges: Document['edges']; inputs: unknown[] } | null>(null);
  const adjacency = useMemo(() => edgesByNode(doc.edges), [doc.edges]);
  const [nodes, edges] = useMemo(() => {
    const { nodes, edges } = doc;
    const keepNode = (id: string) => !hiddenIn.has(id) && shown('node', id, win ? cachedExtent(extents.node, nodes[id], nodeExtent) : null);
    const keepEdge = (id: string) =>
      edgeCache.ends(edges[id], nodes, hiddenIn, cards) !== null &&
      shown('edge', id, win ? edgeCache.extent(edges[id], nodes, hiddenIn, cards) : null);
    const inputs = [win, pinned, hiddenIn, cards];
    const prev = lastScan.current;
    const sameInputs = prev !== null && inputs.every((v, i) => v === prev.inputs[i]);
    const movedNodes = sameInputs ? changedRecords(prev.nodes, nodes) : null;
    const changedEdges = sameInputs ? changedRecords(prev.edges, edges) : null;
    lastScan.current = { nodes, edges, inputs };
    const shownNodes = movedNodes
      ? nodeIds.retest(movedNodes, () => Object.keys(nodes), keepNode)
      : nodeIds.scan(Object.keys(nodes), keepNode);
    if (!movedNodes || !changedEdges) return [shownNodes, edgeIds.scan(Object.keys(edges), keepEdge)];
    const touched = new Set(changedEdges);
    for (const n of movedNodes) for (const e of adjacency.get(n) ?? []) touched.add(e);
    return [shownNodes, edgeIds.retest(touched, () => Object.keys(edges), keepEdge)];
  }, [doc.nodes, doc.edges, adjacency, hiddenIn, cards, win, pinned]);

  return { boxes, nodes, edges, texts, edgeCache };
}
