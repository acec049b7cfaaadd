import { memo, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import type { MindNode, ObjColor } from '@vantrel/document';
import { useDoc } from '../../store/useDoc';
import { useUi } from '../../store/useUi';
import { layoutMindmap, mindAnchorY, subtreeIds, type MindLayoutEntry } from './mindLayout';
import { MIND_DRAG_THRESHOLD, branchPath, dropTargetAt, fitMindView, wheelZoomView } from './mindNav';
import { mindKeyAction } from './mindKeys';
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
  // The release reads the preview the last move made, rendered or not.
  const previewRef = useRef<Preview | null>(null);
  const setPreview = (p: Preview | null) => {
    previewRef.current = p;
    setPreviewState(p);
  };
  const pending = useRef<PendingDrag | null>(null);
  const pan = useRef<Pan | null>(null);

  const layout = useStableLayout(mind);
  const byId = useMemo(() => new Map(layout.map((e) => [e.id, e])), [layout]);
  const dragged = useMemo(() => (preview ? subtreeIds(mind ?? {}, preview.id) : null), [mind, preview?.id]);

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
  useLayoutEffect(() => {
    fit();
    setSel(null);
    setEditing(null);
    setMenu(null);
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
    if (!d.live && Math.hypot(e.clientX - d.sx, e.clientY - d.sy) <= MIND_DRAG_THRESHOLD) return;
    d.live = true;
    const z = ui().view.z;
    const at = toCanvas(e.clientX, e.clientY);
    const moved = subtreeIds(doc().doc.mind ?? {}, d.id);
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

  const edited = editing ? byId.get(editing.id) : undefined;
  const menuEntry = menu ? byId.get(menu.id) : undefined;

  return (
    <div
      ref={areaRef}
      className="mind-area"
      onPointerDown={onAreaDown}
      onPointerMove={onMove}
      onPointerUp={onUp}
      onPointerCancel={onUp}
      onContextMenu={(e) => e.preventDefault()}
    >
      <svg className="canvas mindmap-canvas">
        <g transform={`translate(${view.x},${view.y}) scale(${view.z})`}>
          <MindLayer entries={layout} byId={byId} include={dragged ? (id) => !dragged.has(id) : undefined} topic={topicProps} />
          {preview && dragged && (
            <>
              <MindBranch parent={byId.get(layout.find((e) => e.id === preview.id)?.n.parent ?? '')} child={byId.get(preview.id)} dx={preview.dx} dy={preview.dy} />
              <g transform={`translate(${preview.dx},${preview.dy})`}>
                <MindLayer entries={layout} byId={byId} include={(id) => dragged.has(id)} rootOf={preview.id} topic={topicProps} />
              </g>
            </>
          )}
        </g>
      </svg>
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

/**
 * The layout, with every entry that came out equal to the last render's kept as that same object, so a
 * rename or a collapse re-renders the topics it moved and not the whole map.
 */
function useStableLayout(mind: Record<string, MindNode> | undefined): MindLayoutEntry[] {
  const last = useRef(new Map<string, MindLayoutEntry>());
  return useMemo(() => {
    const prev = last.current;
    const next = new Map<string, MindLayoutEntry>();
    const out = layoutMindmap(mind ?? {}).map((e) => {
      const p = prev.get(e.id);
      const kept = p && sameEntry(p, e) ? p : e;
      next.set(e.id, kept);
      return kept;
    });
    last.current = next;
    return out;
  }, [mind]);
}

function sameEntry(a: MindLayoutEntry, b: MindLayoutEntry): boolean {
  return (
    a.n === b.n && a.x === b.x && a.y === b.y && a.w === b.w && a.depth === b.depth && a.side === b.side &&
    a.color === b.color && a.childCount === b.childCount && a.hiddenKids === b.hiddenKids
  );
}

/** Branches, then topics, of the entries `include` keeps (all by default); `rootOf` skips that topic's own branch. */
function MindLayer(p: {
  entries: readonly MindLayoutEntry[];
  byId: ReadonlyMap<string, MindLayoutEntry>;
  include?: (id: string) => boolean;
  rootOf?: string;
  topic: TopicState;
}) {
  const { sel, hover, preview, handlers } = p.topic;
  const kept = p.include ? p.entries.filter((e) => p.include!(e.id)) : p.entries;
  return (
    <>
      {kept.map((e) => {
        if (e.id === p.rootOf || e.n.parent === null) return null;
        const parent = p.byId.get(e.n.parent);
        if (!parent || (p.include && !p.include(parent.id))) return null;
        return <MindBranch key={e.id} parent={parent} child={e} />;
      })}
      {kept.map((e) => (
        <MindTopic
          key={e.id}
          entry={e}
          outerSide={outerSide(e, p.byId)}
          selected={sel === e.id}
          dragging={preview?.id === e.id}
          dropTarget={preview?.over === e.id}
          showPlus={(sel === e.id || hover === e.id) && !preview}
          {...handlers}
        />
      ))}
    </>
  );
}

/** The curve from a parent to a topic; (dx, dy) shifts the topic's end while it is dragged. */
const MindBranch = memo(function MindBranch({
  parent,
  child,
  dx = 0,
  dy = 0,
}: {
  parent: MindLayoutEntry | undefined;
  child: MindLayoutEntry | undefined;
  dx?: number;
  dy?: number;
}) {
  if (!parent || !child) return null;
  const end = dx || dy ? { ...child, x: child.x + dx, y: child.y + dy } : child;
  return (
    <path
      className={child.n.state === 'rejected' ? 'mind-branch mind-rejected-line' : 'mind-branch'}
      d={branchPath(parent, end, mindAnchorY(parent), mindAnchorY(end))}
      stroke={`var(--obj-${child.color})`}
      strokeWidth={child.depth === 1 ? 2.6 : 2}
      fill="none"
    />
  );
});

/** The side away from the parent; the central topic's is the right. */
function outerSide(e: MindLayoutEntry, byId: ReadonlyMap<string, MindLayoutEntry>): 1 | -1 {
  const parent = e.n.parent === null ? undefined : byId.get(e.n.parent);
  if (!parent) return 1;
  return e.x >= parent.x ? 1 : -1;
}
