import { forwardRef, memo, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import type { MindNode, ObjColor } from '@vantrel/document';
import { useDoc } from '../../store/useDoc';
import { useUi } from '../../store/useUi';
import { layoutMindmap, mindAnchorY, subtreeIds, type MindLayoutEntry } from './mindLayout';
import { MIND_DRAG_THRESHOLD, branchPath, dropTargetAt, fitMindView, wheelZoomView } from './mindNav';
import { mindKeyAction } from './mindKeys';
import { relayoutTexts } from './mindRelayout';
import { MindTopic, type MindTopicProps } from './MindTopic';
import { MindTopicMenu, type TopicMenu } from './MindTopicMenu';
import { MindEditor } from './MindEditor';
import { ZoomControls } from '../overlays/ZoomControls';
import '../canvas.css';
import './mindmap.css';

interface PendingDrag {
  id: string;
  sx: number;
  sy: number;
  live: boolean;
  /** The dragged topic and its branch, found on the first move. */
  moved?: Set<string>;
}
interface Preview {
  id: string;
  dx: number;
  dy: number;
  over: string | null;
}
interface Pan {
  x: number;
  y: number;
  vx: number;
  vy: number;
}

const FIT_AFTER_ARRANGE_MS = 30;
const doc = () => useDoc.getState();
const ui = () => useUi.getState();

/** The mindmap's editing surface: a two-sided tree under the shared view, edited mostly from the keyboard. */
export function MindmapCanvas() {
  const docId = useDoc((s) => s.doc.id);
  const mind = useDoc((s) => s.doc.mind);
  const view = useUi((s) => s.view);
  const areaRef = useRef<HTMLDivElement>(null);

  const [sel, setSel] = useState<string | null>(null);
  const [hover, setHover] = useState<string | null>(null);
  const [editing, setEditing] = useState<{ id: string; caretAfterText?: boolean } | null>(null);
  const [menu, setMenu] = useState<TopicMenu | null>(null);
  const [preview, setPreviewState] = useState<Preview | null>(null);
  // The release reads the preview the last move made. A move that only shifts the dragged branch is applied
  // to the drag layer directly; the topics re-render only when the dragged topic or the drop target changes.
  const previewRef = useRef<Preview | null>(null);
  const dragLayer = useRef<HTMLDivElement>(null);
  const sheetsRef = useRef<HTMLDivElement>(null);
  const dragBranch = useRef<SVGPathElement>(null);
  const setPreview = (p: Preview | null) => {
    const shown = previewRef.current;
    previewRef.current = p;
    if (p && shown && p.id === shown.id && p.over === shown.over && preview) placeDrag();
    else setPreviewState(p);
  };
  const pending = useRef<PendingDrag | null>(null);
  const pan = useRef<Pan | null>(null);

  const { layout, byId } = useStableLayout(mind);
  const dragged = useMemo(() => (preview ? subtreeIds(mind ?? {}, preview.id) : null), [mind, preview?.id]);
  // The central topic carries the whole map: then the sheets themselves slide and nothing moves to the
  // drag layer, which would mount every topic again.
  const wholeMap = (p: Preview | null) => p !== null && byId.get(p.id)?.n.parent === null;
  const branch = wholeMap(preview) ? null : dragged;

  const areaSize = () => {
    const r = areaRef.current?.getBoundingClientRect();
    return r ? { width: r.width, height: r.height } : null;
  };
  const toCanvas = (cx: number, cy: number) => {
    const r = areaRef.current!.getBoundingClientRect();
    const v = ui().view;
    return { x: (cx - r.left - v.x) / v.z, y: (cy - r.top - v.y) / v.z };
  };

  const fit = useCallback(() => {
    const size = areaSize();
    if (!size) return;
    const v = fitMindView(layoutMindmap(doc().doc.mind ?? {}), size);
    if (v) ui().setView(v);
  }, []);

  // The zoom buttons keep the centre of this area fixed.
  useLayoutEffect(() => {
    ui().setViewportEl(areaRef.current);
    return () => ui().setViewportEl(null);
  }, []);
  // A map opens with its central topic selected and the keys on the canvas, so Tab, Enter and typing
  // edit the map at once instead of moving the browser's focus along the page's buttons.
  useLayoutEffect(() => {
    fit();
    setSel(layoutMindmap(doc().doc.mind ?? {})[0]?.id ?? null);
    setEditing(null);
    setMenu(null);
    areaRef.current?.focus({ preventScroll: true });
  }, [docId, fit]);

  useEffect(() => {
    const el = areaRef.current!;
    const onWheel = (e: WheelEvent) => {
      e.preventDefault();
      const v = ui().view;
      if (e.ctrlKey || e.metaKey) {
        const r = el.getBoundingClientRect();
        ui().setView(wheelZoomView(v, e.clientX - r.left, e.clientY - r.top, e.deltaY));
      } else ui().setView({ x: v.x - e.deltaX, y: v.y - e.deltaY, z: v.z });
    };
    el.addEventListener('wheel', onWheel, { passive: false });
    return () => el.removeEventListener('wheel', onWheel);
  }, []);

  const startEditing = (id: string, caretAfterText = false) => {
    setSel(id);
    setEditing({ id, caretAfterText });
  };
  const addChild = (id: string) => {
    doc().snapshot();
    const child = doc().addMindNode(id);
    startEditing(child);
  };
  const addSibling = (id: string) => {
    const parent = doc().doc.mind?.[id]?.parent;
    if (parent == null) return addChild(id);
    doc().snapshot();
    startEditing(doc().addMindNode(parent, id));
  };

  // Keys: a capture listener on the window runs before the global keyboard map, and marks what it takes.
  const keyState = useRef({ sel, editing, layout, byId });
  keyState.current = { sel, editing, layout, byId };
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      const { sel: id, editing: ed, layout: entries, byId: index } = keyState.current;
      if (ed || id === null) return;
      const action = mindKeyAction(e, id, entries, index);
      if (!action) return;
      e.preventDefault();
      switch (action.kind) {
        case 'child':
          return addChild(id);
        case 'sibling':
          return addSibling(id);
        case 'delete': {
          doc().snapshot();
          doc().deleteMindNode(id);
          return setSel(action.parent);
        }
        case 'edit':
          return startEditing(id);
        case 'select':
          return setSel(action.id);
        case 'type':
          doc().snapshot();
          doc().renameMindNode(id, action.text);
          return startEditing(id, true);
        case 'none':
          return;
      }
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);

  // An open editor commits what was typed before a press elsewhere closes it.
  const commitEditor = () => {
    if (editing && document.activeElement instanceof HTMLInputElement) document.activeElement.blur();
  };

  const onAreaDown = (e: ReactPointerEvent<HTMLDivElement>) => {
    if (e.button !== 0 && e.button !== 1) return;
    commitEditor();
    setMenu(null);
    setSel(null);
    setEditing(null);
    e.currentTarget.setPointerCapture(e.pointerId);
    const v = ui().view;
    pan.current = { x: e.clientX, y: e.clientY, vx: v.x, vy: v.y };
  };

  const onTopicDown = (e: ReactPointerEvent<SVGGElement>, id: string) => {
    if (e.button !== 0) return;
    e.stopPropagation();
    commitEditor();
    e.currentTarget.setPointerCapture(e.pointerId);
    setMenu(null);
    setSel(id);
    setEditing(null);
    pending.current = { id, sx: e.clientX, sy: e.clientY, live: false };
  };

  const onMove = (e: ReactPointerEvent) => {
    const p = pan.current;
    if (p) {
      ui().setView({ x: p.vx + e.clientX - p.x, y: p.vy + e.clientY - p.y, z: ui().view.z });
      return;
    }
    const d = pending.current;
    if (!d) return;
    if (!d.live) {
      if (Math.hypot(e.clientX - d.sx, e.clientY - d.sy) <= MIND_DRAG_THRESHOLD) return;
      d.live = true;
      // A branch that moves to the drag layer loses the topic's capture. Held by the area, the moves
      // also skip hit-testing the topics under the pointer.
      areaRef.current!.setPointerCapture(e.pointerId);
    }
    const z = ui().view.z;
    const at = toCanvas(e.clientX, e.clientY);
    const moved = (d.moved ??= subtreeIds(doc().doc.mind ?? {}, d.id));
    setPreview({ id: d.id, dx: (e.clientX - d.sx) / z, dy: (e.clientY - d.sy) / z, over: dropTargetAt(layout, moved, at) });
  };

  const onUp = () => {
    pan.current = null;
    const d = pending.current;
    const p = previewRef.current;
    pending.current = null;
    if (!d?.live || !p) return setPreview(null);
    const store = doc();
    const ids = subtreeIds(store.doc.mind ?? {}, p.id);
    const positions = layout.filter((e) => ids.has(e.id)).map((e) => ({ id: e.id, x: e.x + p.dx, y: e.y + p.dy }));
    store.snapshot();
    if (p.over) store.moveMindNode(p.id, p.over);
    store.setMindPositions(positions);
    setPreview(null);
  };

  const onTopicMenu = (e: React.MouseEvent, id: string) => {
    e.preventDefault();
    e.stopPropagation();
    const r = areaRef.current!.getBoundingClientRect();
    setSel(id);
    setMenu({ id, x: e.clientX - r.left, y: e.clientY - r.top });
  };

  const toggleCollapse = (id: string) => {
    const t = doc().doc.mind?.[id];
    if (!t) return;
    doc().snapshot();
    doc().patchMindNode(id, { collapsed: t.collapsed ? undefined : true });
  };

  const arrange = () => {
    doc().snapshot();
    doc().clearMindPositions();
    setTimeout(fit, FIT_AFTER_ARRANGE_MS);
  };

  const setState = (id: string, state: 'chosen' | 'rejected' | undefined) => {
    doc().snapshot();
    doc().patchMindNode(id, { state });
  };
  const setColor = (id: string, color: ObjColor) => {
    doc().snapshot();
    doc().patchMindNode(id, { color });
  };
  const deleteBranch = (id: string) => {
    doc().snapshot();
    doc().deleteMindNode(id);
    setSel(null);
  };

  // Topics re-render only when their own props change: the handlers are stable and read the latest state.
  const latest = useRef({ startEditing, onTopicMenu, addChild, toggleCollapse, onTopicDown });
  latest.current = { startEditing, onTopicMenu, addChild, toggleCollapse, onTopicDown };
  const handlers = useMemo<TopicHandlers>(
    () => ({
      onPointerDown: (e, id) => latest.current.onTopicDown(e, id),
      onDoubleClick: (id) => latest.current.startEditing(id),
      onContextMenu: (e, id) => latest.current.onTopicMenu(e, id),
      onHover: setHover,
      onAddChild: (id) => latest.current.addChild(id),
      onToggle: (id) => latest.current.toggleCollapse(id),
    }),
    [],
  );
  const topicProps: TopicState = { sel, hover, preview, handlers };

  const viewTransform = `translate(${view.x},${view.y}) scale(${view.z})`;
  const dragParent = preview ? byId.get(byId.get(preview.id)?.n.parent ?? '') : undefined;
  // Where the last move put the dragged branch: the layer (or every sheet) slides on the compositor, only
  // the branch's curve to its parent is redrawn.
  const slid = useRef(false);
  function placeDrag() {
    const p = previewRef.current;
    const z = ui().view.z;
    const shift = p ? `translate(${p.dx * z}px,${p.dy * z}px)` : '';
    const whole = wholeMap(p);
    if (whole || slid.current) {
      if (sheetsRef.current) sheetsRef.current.style.transform = whole ? shift : '';
      slid.current = whole;
    }
    const layer = dragLayer.current;
    if (!p || !layer) return;
    layer.style.transform = shift;
    const child = byId.get(p.id);
    if (dragParent && child) dragBranch.current?.setAttribute('d', branchD(dragParent, { ...child, x: child.x + p.dx, y: child.y + p.dy }));
  }
  useLayoutEffect(placeDrag);

  const edited = editing ? byId.get(editing.id) : undefined;
  const menuEntry = menu ? byId.get(menu.id) : undefined;

  return (
    <div
      ref={areaRef}
      className={preview ? 'mind-area mind-dragging' : 'mind-area'}
      tabIndex={-1}
      onPointerDown={onAreaDown}
      onPointerMove={onMove}
      onPointerUp={onUp}
      onPointerCancel={onUp}
      onContextMenu={(e) => e.preventDefault()}
    >
      <svg className="canvas mindmap-canvas">
        <g transform={viewTransform} />
      </svg>
      <div ref={sheetsRef} className="mind-sheets">
        <MindSheets entries={layout} byId={byId} include={branch ? (id) => !branch.has(id) : undefined} topic={topicProps} view={viewTransform} />
      </div>
      {preview && branch && (
        <>
          <svg className="mind-layer">
            <g transform={viewTransform}>
              <MindBranch ref={dragBranch} parent={dragParent} child={byId.get(preview.id)} />
            </g>
          </svg>
          <div ref={dragLayer} className="mind-drag">
            <MindSheets entries={layout} byId={byId} include={(id) => branch.has(id)} rootOf={preview.id} topic={topicProps} view={viewTransform} sheet={Infinity} />
          </div>
        </>
      )}
      {edited && editing && (
        <MindEditor
          key={edited.id}
          entry={edited}
          view={view}
          onDone={(text, then) => {
            if (text !== null) doc().renameMindNode(edited.id, text);
            setEditing(null);
            if (then === 'sibling' && edited.n.parent !== null) addSibling(edited.id);
            if (then === 'child') addChild(edited.id);
          }}
        />
      )}
      {menu && menuEntry && (
        <MindTopicMenu
          menu={menu}
          entry={menuEntry}
          onClose={() => setMenu(null)}
          onAddChild={() => addChild(menu.id)}
          onState={(state) => setState(menu.id, state)}
          onColor={(c) => setColor(menu.id, c)}
          onDelete={() => deleteBranch(menu.id)}
        />
      )}
      <div onPointerDown={(e) => e.stopPropagation()}>
        <ZoomControls fitTitle="fit map" onFit={fit}>
          <button title="auto-arrange the tidy tree" onClick={arrange}>
            ✦
          </button>
        </ZoomControls>
      </div>
      <div className="mind-hint">
        <b>Enter</b> sibling · <b>Tab</b> child · type to rename · <b>drag anything anywhere</b> — drop onto a thought to
        nest it · ✦ auto-arranges
      </div>
    </div>
  );
}

type TopicHandlers = Pick<
  MindTopicProps,
  'onPointerDown' | 'onDoubleClick' | 'onContextMenu' | 'onHover' | 'onAddChild' | 'onToggle'
>;
interface TopicState {
  sel: string | null;
  hover: string | null;
  preview: Preview | null;
  handlers: TopicHandlers;
}

interface StableLayout {
  mind: Record<string, MindNode>;
  layout: MindLayoutEntry[];
  byId: Map<string, MindLayoutEntry>;
}

/**
 * The layout and its index by id, with every entry that came out equal to the last render's kept as that
 * same object, so a rename or a collapse re-renders the topics it moved and not the whole map. A change
 * of texts alone is worked out from the last layout instead of laying the map out again.
 */
function useStableLayout(mind: Record<string, MindNode> | undefined): StableLayout {
  const last = useRef<StableLayout | null>(null);
  return useMemo(() => {
    const map = mind ?? {};
    const prev = last.current;
    const quick = prev && relayoutTexts(prev.mind, prev.layout, map);
    let next: StableLayout;
    if (quick) next = { mind: map, layout: quick, byId: new Map(quick.map((e) => [e.id, e])) };
    else {
      const byId = new Map<string, MindLayoutEntry>();
      const layout = layoutMindmap(map).map((e) => {
        const p = prev?.byId.get(e.id);
        const kept = p && sameEntry(p, e) ? p : e;
        byId.set(e.id, kept);
        return kept;
      });
      next = { mind: map, layout, byId };
    }
    last.current = next;
    return next;
  }, [mind]);
}

function sameEntry(a: MindLayoutEntry, b: MindLayoutEntry): boolean {
  return (
    a.n === b.n && a.x === b.x && a.y === b.y && a.w === b.w && a.depth === b.depth && a.side === b.side &&
    a.color === b.color && a.childCount === b.childCount && a.hiddenKids === b.hiddenKids
  );
}

// Topics per SVG element. Chromium repaints a whole SVG element when anything in it changes, so the map is
// drawn as a stack of small ones: a rename or a selection repaints the few dozen topics around it.
const SHEET = 48;

function sheets<T>(list: readonly T[], size: number): T[][] {
  const out: T[][] = [];
  for (let i = 0; i < list.length; i += size) out.push(list.slice(i, i + size));
  return out;
}

/**
 * Branches, then topics, of the entries `include` keeps (all by default), each in layout order over the stack
 * of SVG sheets under the view's transform; `rootOf` skips that topic's own branch.
 */
function MindSheets(p: {
  entries: readonly MindLayoutEntry[];
  byId: ReadonlyMap<string, MindLayoutEntry>;
  include?: (id: string) => boolean;
  rootOf?: string;
  topic: TopicState;
  view: string;
  /** Topics per sheet; the dragged branch, which only slides, takes one. */
  sheet?: number;
}) {
  const size = p.sheet ?? SHEET;
  const { sel, hover, preview, handlers } = p.topic;
  const kept = p.include ? p.entries.filter((e) => p.include!(e.id)) : p.entries;
  const branches: BranchItem[] = [];
  for (const e of kept) {
    if (e.id === p.rootOf || e.n.parent === null) continue;
    const parent = p.byId.get(e.n.parent);
    if (parent && (!p.include || p.include(parent.id))) branches.push({ parent, child: e });
  }
  const topics = kept.map<TopicItem>((e) => ({
    entry: e,
    outerSide: outerSide(e, p.byId),
    selected: sel === e.id,
    dragging: preview?.id === e.id,
    dropTarget: preview?.over === e.id,
    showPlus: (sel === e.id || hover === e.id) && !preview,
  }));
  return (
    <>
      {sheets(branches, size).map((run, i) => (
        <BranchSheet key={`b${i}`} items={run} view={p.view} />
      ))}
      {sheets(topics, size).map((run, i) => (
        <TopicSheet key={`t${i}`} items={run} view={p.view} handlers={handlers} />
      ))}
    </>
  );
}

interface BranchItem {
  parent: MindLayoutEntry;
  child: MindLayoutEntry;
}
type TopicItem = Pick<MindTopicProps, 'entry' | 'outerSide' | 'selected' | 'dragging' | 'dropTarget' | 'showPlus'>;

/** Equal when every item's fields are the same values: a sheet whose topics did not change is not even visited. */
function sameItems<T extends object>(a: readonly T[], b: readonly T[]): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) {
    const x = a[i] as Record<string, unknown>;
    const y = b[i] as Record<string, unknown>;
    for (const k in x) if (x[k] !== y[k]) return false;
  }
  return true;
}

const BranchSheet = memo(
  function BranchSheet({ items, view }: { items: BranchItem[]; view: string }) {
    return (
      <svg className="mind-layer">
        <g transform={view}>
          {items.map(({ parent, child }) => (
            <MindBranch key={child.id} parent={parent} child={child} />
          ))}
        </g>
      </svg>
    );
  },
  (a, b) => a.view === b.view && sameItems(a.items, b.items),
);

const TopicSheet = memo(
  function TopicSheet({ items, view, handlers }: { items: TopicItem[]; view: string; handlers: TopicHandlers }) {
    return (
      <svg className="mind-layer">
        <g transform={view}>
          {items.map((t) => (
            <MindTopic key={t.entry.id} {...t} {...handlers} />
          ))}
        </g>
      </svg>
    );
  },
  (a, b) => a.view === b.view && a.handlers === b.handlers && sameItems(a.items, b.items),
);

const branchD = (parent: MindLayoutEntry, child: MindLayoutEntry) => branchPath(parent, child, mindAnchorY(parent), mindAnchorY(child));

/** The curve from a parent to a topic. */
const MindBranch = memo(
  forwardRef<SVGPathElement, { parent: MindLayoutEntry | undefined; child: MindLayoutEntry | undefined }>(function MindBranch(
    { parent, child },
    ref,
  ) {
    if (!parent || !child) return null;
    return (
      <path
        ref={ref}
        className={child.n.state === 'rejected' ? 'mind-branch mind-rejected-line' : 'mind-branch'}
        d={branchD(parent, child)}
        stroke={`var(--obj-${child.color})`}
        strokeWidth={child.depth === 1 ? 2.6 : 2}
        fill="none"
      />
    );
  }),
);

/** The side away from the parent; the central topic's is the right. */
function outerSide(e: MindLayoutEntry, byId: ReadonlyMap<string, MindLayoutEntry>): 1 | -1 {
  const parent = e.n.parent === null ? undefined : byId.get(e.n.parent);
  if (!parent) return 1;
  return e.x >= parent.x ? 1 : -1;
}
