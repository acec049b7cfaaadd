import { useEffect, useRef, useState, type PointerEvent as ReactPointerEvent, type RefObject } from 'react';
import { useDoc } from '../store/useDoc';
import { commitInlineEdit, useUi } from '../store/useUi';
import { canvasPoint, surfaceRect } from './canvasPoint';
import { collapsedMemberMap } from './collapsedEnds';
import { beginRightPress, endRightPress, requestContextMenu } from './contextMenuGate';
import { marqueeSelection, type Rect } from './marqueeSelection';

const ZOOM_STEP = 1.09;
const PAN_SLOP = 3;
const CLICK_SIZE = 6;

interface PanRecord {
  button: number;
  sx: number;
  sy: number;
  vx: number;
  vy: number;
  moved: boolean;
}

export type Marquee = { x1: number; y1: number; x2: number; y2: number };

function isTextField(t: EventTarget | null): boolean {
  return t instanceof HTMLInputElement || t instanceof HTMLTextAreaElement;
}

/**
 * The gestures that start on empty canvas (items stop their own presses): wheel zoom, panning,
 * the marquee, the end of a pending connection or re-attachment, a note by double-click, the
 * canvas menu and drops from the palette. Answers the SVG element's handlers and the marquee drawn.
 */
export function useCanvasGestures(svgRef: RefObject<SVGSVGElement>) {
  const pan = useRef<PanRecord | null>(null);
  const swallowMenu = useRef(false);
  const spaceHeld = useRef(false);
  const [marquee, setMarquee] = useState<Marquee | null>(null);
  const marqueeRef = useRef<Marquee | null>(null);

  // Non-passive, so cancelling the wheel keeps Ctrl+wheel from zooming the page.
  useEffect(() => {
    const svg = svgRef.current;
    if (!svg) return;
    const onWheel = (e: WheelEvent) => {
      e.preventDefault();
      const r = surfaceRect(svg);
      useUi.getState().zoomAt(e.clientX - r.left, e.clientY - r.top, e.deltaY < 0 ? ZOOM_STEP : 1 / ZOOM_STEP);
    };
    svg.addEventListener('wheel', onWheel, { passive: false });
    return () => svg.removeEventListener('wheel', onWheel);
  }, [svgRef]);

  useEffect(() => {
    const down = (e: KeyboardEvent) => {
      if (e.code === 'Space' && !isTextField(e.target)) spaceHeld.current = true;
    };
    const up = (e: KeyboardEvent) => {
      if (e.code === 'Space') spaceHeld.current = false;
    };
    // A key released while another window has the focus sends this one no key-up.
    const blur = () => {
      spaceHeld.current = false;
    };
    window.addEventListener('keydown', down);
    window.addEventListener('keyup', up);
    window.addEventListener('blur', blur);
    return () => {
      window.removeEventListener('keydown', down);
      window.removeEventListener('keyup', up);
      window.removeEventListener('blur', blur);
    };
  }, []);

  const onPointerDown = (e: ReactPointerEvent<SVGSVGElement>) => {
    if (e.button > 2) return;
    commitInlineEdit();
    if (e.button === 0 && !spaceHeld.current) {
      e.currentTarget.setPointerCapture(e.pointerId);
      const p = canvasPoint(e);
      marqueeRef.current = { x1: p.x, y1: p.y, x2: p.x, y2: p.y };
      setMarquee(marqueeRef.current);
      return;
    }
    // A pan takes the capture once it moves: until then the browser's context menu must still find
    // the item under the pointer.
    const v = useUi.getState().view;
    pan.current = { button: e.button, sx: e.clientX, sy: e.clientY, vx: v.x, vy: v.y, moved: false };
    if (e.button === 2) beginRightPress();
    else e.currentTarget.setPointerCapture(e.pointerId);
  };

  const onPointerMove = (e: ReactPointerEvent<SVGSVGElement>) => {
    const ui = useUi.getState();
    if (ui.pending) ui.setPending({ ...ui.pending, mouse: canvasPoint(e) });
    if (ui.reconnect) ui.setReconnect({ ...ui.reconnect, mouse: canvasPoint(e) });
    const pr = pan.current;
    if (pr) {
      const dx = e.clientX - pr.sx;
      const dy = e.clientY - pr.sy;
      if (!pr.moved && Math.abs(dx) + Math.abs(dy) > PAN_SLOP) {
        pr.moved = true;
        e.currentTarget.setPointerCapture(e.pointerId);
      }
      ui.setView({ x: pr.vx + dx, y: pr.vy + dy, z: ui.view.z });
    }
    const captured = e.currentTarget.hasPointerCapture(e.pointerId);
    const m = marqueeRef.current;
    if (m && captured) {
      const p = canvasPoint(e);
      marqueeRef.current = { ...m, x2: p.x, y2: p.y };
      setMarquee(marqueeRef.current);
    }
  };

  const onPointerUp = (e: ReactPointerEvent<SVGSVGElement>) => {
    const pr = pan.current;
    const panned = pr?.moved ?? false;
    const menuAsked = pr !== null && e.button === 2 && endRightPress(panned);
    // Only a right-button pan ends in a context menu event that needs swallowing.
    if (panned && pr?.button === 2 && !menuAsked) swallowMenu.current = true;
    pan.current = null;
    if (e.currentTarget.hasPointerCapture(e.pointerId)) e.currentTarget.releasePointerCapture(e.pointerId);
    const ui = useUi.getState();
    const store = useDoc.getState();
    const hover = ui.hoverNode;
    if (ui.pending) {
      const pc = ui.pending;
      if (hover) store.connect(pc.from, pc.side, pc.pos, hover, pc.mouse);
      ui.setPending(null);
    }
    if (ui.reconnect) {
      const rc = ui.reconnect;
      if (hover) store.reattachEdge(rc.edgeId, rc.end, hover, rc.mouse);
      ui.setReconnect(null);
    }
    const m = marqueeRef.current;
    if (m) {
      marqueeRef.current = null;
      setMarquee(null);
      const rect: Rect = { x: Math.min(m.x1, m.x2), y: Math.min(m.y1, m.y2), w: Math.abs(m.x2 - m.x1), h: Math.abs(m.y2 - m.y1) };
      if (rect.w < CLICK_SIZE && rect.h < CLICK_SIZE) store.select(null);
      else store.setMulti(marqueeSelection(store.doc, rect, collapsedMemberMap(store.doc.boxes)));
    }
  };

  const onDoubleClick = (e: React.MouseEvent<SVGSVGElement>) => {
    const p = canvasPoint(e);
    const id = useDoc.getState().addText(Math.round(p.x), Math.round(p.y));
    useUi.getState().setEditing({ kind: 'text', id });
  };

  const onContextMenu = (e: React.MouseEvent<SVGSVGElement>) => {
    if (swallowMenu.current) {
      swallowMenu.current = false;
      e.preventDefault();
      return;
    }
    const p = canvasPoint(e);
    requestContextMenu(e, { kind: 'canvas', wx: p.x, wy: p.y });
  };

  const onDrop = (e: React.DragEvent<SVGSVGElement>) => {
    e.preventDefault();
    const data = e.dataTransfer.getData('application/pellorn');
    if (!data) return;
    const [key, label] = data.split('|');
    if (!key || !label) return;
    const p = canvasPoint(e);
    useDoc.getState().addNode(key, label, Math.round(p.x - 75), Math.round(p.y - 50));
  };

  const handlers = {
    onPointerDown,
    onPointerMove,
    onPointerUp,
    onPointerCancel: onPointerUp,
    onDoubleClick,
    onContextMenu,
    onDragOver: (e: React.DragEvent<SVGSVGElement>) => e.preventDefault(),
    onDrop,
  };
  return { handlers, marquee };
}
