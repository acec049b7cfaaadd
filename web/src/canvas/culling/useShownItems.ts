import { useEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import { recordReader, type Box, type Document, type Node, type Text } from '@vantrel/document';
import { editedIds, edgesAt, indexEdges, putInCount, recordOf, type SelectionRef } from '../../store/useDoc';
import type { CardRecord } from '../collapsedEnds';
import type { ItemKind } from '../canvasPoint';
import type { Rect } from '../marqueeSelection';
import { changedRecords, keysOf } from './changedRecords';
import { cachedExtent, DrawnEdgeCache } from './drawnEdgeCache';
import { heldItem, subscribeHeldItem, type HeldItem } from './heldItem';
import { ShownIds } from './shownIds';
import { SpatialIndex } from './spatialIndex';
import { boxExtent, meets, nodeExtent, textExtent } from './viewportCulling';

/**
 * An edit that touches more nodes and edges than this leaves the items it puts in to be placed in the
 * indexes in short tasks after its frame, and they are mounted together once all are: a paste of
 * 10,000 nodes measured and placed its 25,000 items in one task of hundreds of ms.
 */
const PLACED_AT_ONCE = 2000;
/** Script time of one of those tasks, before it lets a frame or an input in. */
const SETTLE_SLICE_MS = 12;

/** The ids of each layer's items to mount, in map order, and the drawn ends of the shown edges. */
export interface ShownItems {
  boxes: string[];
  nodes: string[];
  edges: string[];
  texts: string[];
  edgeCache: DrawnEdgeCache;
}

/**
 * Ids by kind of the items that stay mounted off screen, as a drag may carry them there: the single
 * selection and the item a multi-selection drag holds. The rest of a multi-selection is mounted only
 * near the view like any item; a drag that moves it re-places it through the indexes.
 */
type Pinned = Record<ItemKind, ReadonlySet<string>>;

function pinnedIds(selection: SelectionRef | null, held: HeldItem | null): Pinned {
  const out = { node: new Set<string>(), edge: new Set<string>(), text: new Set<string>(), box: new Set<string>() };
  if (selection) out[selection.kind].add(selection.id);
  if (held) out[held.kind].add(held.id);
  return out;
}

/** The ids of the kind that one of the two pinned sets holds and the other does not. */
function repinned(before: Pinned, after: Pinned, kind: ItemKind): string[] {
  if (before === after) return [];
  const out = [...before[kind]].filter((id) => !after[kind].has(id));
  for (const id of after[kind]) if (!before[kind].has(id)) out.push(id);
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
  hiddenIn: Map<string, string>,
  cards: ReadonlyMap<string, CardRecord>,
): ShownItems {
  const held = useSyncExternalStore(subscribeHeldItem, heldItem);
  const pinned = useMemo(() => pinnedIds(selection, held), [selection, held]);
  const edgeCache = useRef(new DrawnEdgeCache()).current;
  const extents = useRef({ node: new WeakMap<Node, Rect>(), text: new WeakMap<Text, Rect>(), box: new WeakMap<Box, Rect>() }).current;
  const shown = (kind: ItemKind, id: string, extent: Rect | null) =>
    win !== undefined && (win === null || pinned[kind].has(id) || (extent !== null && meets(extent, win)));

  // Nodes and edges are found through spatial indexes kept in step with their maps: a drag or an
  // edit re-places only the items it touched, and a new window asks the index rather than testing
  // every item. A drag that moves nothing in or out of the window keeps the last lists.
  const nodeIndex = useRef(new SpatialIndex()).current;
  const edgeIndex = useRef(new SpatialIndex()).current;
  const nodeIds = useRef(new ShownIds()).current;
  const edgeIds = useRef(new ShownIds()).current;
  const synced = useRef<{ nodes: Document['nodes']; edges: Document['edges']; hiddenIn: unknown; cards: unknown } | null>(null);
  const lastScan = useRef<{ win: Rect | null; pinned: Pinned; hiddenIn: unknown; cards: unknown } | null>(null);
  // A large paste is taken in from a task after the key's, its items placed in the indexes in short
  // tasks after that, and mounted together once all are; until then the last lists stand.
  const [settled, setSettled] = useState(0);
  const settling = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const deferred = useRef(false);
  const lastLists = useRef<[string[], string[]]>([[], []]);
  const [nodes, edges] = useMemo(() => {
    const { nodes, edges } = doc;
    // Readers rather than the maps' own lookups, each a trap: an edit's ids are asked several times.
    const nodeOf = recordReader(nodes);
    const edgeOf = recordReader(edges);
    const nodeExtentOf = (id: string) => cachedExtent(extents.node, nodeOf(id)!, nodeExtent);
    const edgeExtentOf = (id: string) => edgeCache.extent(edgeOf(id)!, nodes, hiddenIn, cards);
    const hasNode = (id: string) => nodeOf(id) !== undefined;
    const hasEdge = (id: string) => edgeOf(id) !== undefined;
    const last = synced.current;
    const putIn = (a: object, b: object) => (a === b ? 0 : putInCount(a, b));
    const nodesIn = last ? putIn(last.nodes, nodes) : null;
    const edgesIn = last ? putIn(last.edges, edges) : null;
    const large = nodesIn !== null && edgesIn !== null && nodesIn + edgesIn > PLACED_AT_ONCE;
    if (large && !deferred.current && last!.hiddenIn === hiddenIn && last!.cards === cards && win !== undefined) {
      deferred.current = true;
      return lastLists.current;
    }
    deferred.current = false;
    // The ids an edit touched: records replaced (a drag), or put in and removed (a paste, a delete).
    const touchedNodes = last ? changedRecords(last.nodes, nodes) ?? editedIds(last.nodes, nodes) : null;
    const sameEnds = last !== null && last.hiddenIn === hiddenIn && last.cards === cards;
    const changedEdges = sameEnds ? changedRecords(last.edges, edges) ?? editedIds(last.edges, edges) : null;
    let touchedEdges: Set<string> | null = null;
    if (touchedNodes && changedEdges) {
      // A node's edges are redrawn with it; a removed node took its edges along, which the edit names.
      touchedEdges = edgesAt(edges, touchedNodes);
      for (const e of changedEdges) touchedEdges.add(e);
    }
    const later = (touchedNodes?.length ?? 0) + (touchedEdges?.size ?? 0) > PLACED_AT_ONCE;
    if (!touchedNodes || !nodeIndex.edit(keysOf(nodes), touchedNodes, hasNode, nodeExtentOf, later)) nodeIndex.sync(keysOf(nodes), nodeExtentOf);
    if (!touchedEdges || !edgeIndex.edit(keysOf(edges), touchedEdges, hasEdge, edgeExtentOf, later)) {
      // A whole pass already, which also indexes the edges by node for the edits to come.
      indexEdges(edges);
      edgeIndex.sync(keysOf(edges), edgeExtentOf);
    }
    synced.current = { nodes, edges, hiddenIn, cards };

    if (win === undefined) {
      lastScan.current = null;
      lastLists.current = [nodeIds.scan([], () => false), edgeIds.scan([], () => false)];
      return lastLists.current;
    }
    const keepNode = (id: string) => !nodeIndex.isUnplaced(id) && hasNode(id) && !hiddenIn.has(id) && shown('node', id, win ? nodeExtentOf(id) : null);
    const keepEdge = (id: string) => !edgeIndex.isUnplaced(id) && hasEdge(id) && edgeCache.ends(edgeOf(id)!, nodes, hiddenIn, cards) !== null && shown('edge', id, win ? edgeExtentOf(id) : null);
    const nodeCandidates = () => nodeIndex.candidates(win, pinned.node);
    const edgeCandidates = () => edgeIndex.candidates(win, pinned.edge);
    const scanned = lastScan.current;
    lastScan.current = { win, pinned, hiddenIn, cards };
    const sameView = scanned !== null && scanned.win === win && scanned.hiddenIn === hiddenIn && scanned.cards === cards;
    // A new selection (or held item) changes whether only the items it pins and unpins are kept.
    const retested = (kind: 'node' | 'edge', touched: Iterable<string> | null): string[] | null =>
      sameView && touched ? [...touched, ...repinned(scanned.pinned, pinned, kind)] : null;
    const nodesToTest = retested('node', touchedNodes);
    const edgesToTest = retested('edge', touchedEdges);
    const shownNodes = nodesToTest ? nodeIds.retest(nodesToTest, nodeCandidates, keepNode) : nodeIds.scan(nodeCandidates(), keepNode);
    const shownEdges = edgesToTest ? edgeIds.retest(edgesToTest, edgeCandidates, keepEdge) : edgeIds.scan(edgeCandidates(), keepEdge);
    lastLists.current = [shownNodes, shownEdges];
    return lastLists.current;
  }, [doc.nodes, doc.edges, hiddenIn, cards, win, pinned, settled]);

  // Boxes and notes: an index each, re-placed for the records an edit replaced; what an edit puts in
  // waits with the nodes and edges while those wait, so a paste shows whole.
  const boxIndex = useRef(new SpatialIndex()).current;
  const textIndex = useRef(new SpatialIndex()).current;
  const lastMaps = useRef<{ box?: object; text?: object }>({}).current;
  const layer = <T extends object>(
    map: Readonly<Record<string, T>> | undefined, kind: 'box' | 'text', index: SpatialIndex, cache: WeakMap<T, Rect>, measure: (r: T) => Rect,
  ) => {
    const extentOf = (id: string) => cachedExtent(cache, map![id], measure);
    const prev = lastMaps[kind] as Readonly<Record<string, T>> | undefined;
    lastMaps[kind] = map;
    const changed = prev && map ? changedRecords(prev, map) : null;
    const edited = changed || !map || prev === map ? null : prev ? editedIds(prev, map) : keysOf(map);
    const later = deferred.current || nodeIndex.waiting || edgeIndex.waiting;
    if (changed) index.update(changed, extentOf);
    else if (!edited || !index.edit(keysOf(map!), edited, (id) => recordOf(map, id) !== undefined, extentOf, later)) {
      if (prev !== map) index.sync(map ? keysOf(map) : [], extentOf);
    }
    if (win === undefined || !map) return [];
    return index.candidates(win, pinned[kind]).filter((id) => !index.isUnplaced(id) && shown(kind, id, win ? extentOf(id) : null));
  };
  const boxes = useMemo(() => layer(doc.boxes, 'box', boxIndex, extents.box, boxExtent), [doc.boxes, win, pinned, settled]);
  const texts = useMemo(() => layer(doc.texts, 'text', textIndex, extents.text, textExtent), [doc.texts, win, pinned, settled]);

  useEffect(() => {
    const indexes = [nodeIndex, edgeIndex, boxIndex, textIndex];
    if (settling.current !== undefined || !(deferred.current || indexes.some((index) => index.waiting))) return;
    const slice = () => {
      if (deferred.current) {
        // The render this asks for takes the paste in.
        settling.current = undefined;
        setSettled((n) => n + 1);
        return;
      }
      const end = performance.now() + SETTLE_SLICE_MS;
      if (indexes.every((index) => index.settle(end))) {
        settling.current = undefined;
        // The placed ids enter the lists in map order: the next render scans the window again.
        lastScan.current = null;
        setSettled((n) => n + 1);
      } else settling.current = setTimeout(slice, 0);
    };
    settling.current = setTimeout(slice, 0);
  });
  useEffect(() => () => clearTimeout(settling.current), []);

  return { boxes, nodes, edges, texts, edgeCache };
}
