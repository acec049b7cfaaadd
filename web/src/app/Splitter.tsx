import { useRef, useState, type PointerEvent } from 'react';
import { INSPECTOR_W_DEFAULT, PALETTE_W_DEFAULT, useUi } from '../store/useUi';

/** The drag handle between a side panel and the canvas; the store clamps the width. */
export function Splitter({ side }: { side: 'left' | 'right' }) {
  const start = useRef<{ x: number; w: number } | null>(null);
  const [dragging, setDragging] = useState(false);

  const onDown = (e: PointerEvent<HTMLDivElement>) => {
    if (e.button !== 0) return;
    e.currentTarget.setPointerCapture?.(e.pointerId);
    const ui = useUi.getState();
    start.current = { x: e.clientX, w: side === 'left' ? ui.paletteW : ui.inspectorW };
    setDragging(true);
  };
  const onMove = (e: PointerEvent<HTMLDivElement>) => {
    if (!start.current) return;
    const dx = e.clientX - start.current.x;
    useUi.getState().setPanelW(side, side === 'left' ? start.current.w + dx : start.current.w - dx);
  };
  const onUp = () => {
    start.current = null;
    setDragging(false);
  };

  return (
    <div
      className={dragging ? 'splitter splitter-drag' : 'splitter'}
      role="separator"
      aria-orientation="vertical"
      title="drag to resize · double-click to reset"
      onPointerDown={onDown}
      onPointerMove={onMove}
      onPointerUp={onUp}
      onPointerCancel={onUp}
      onDoubleClick={() => useUi.getState().setPanelW(side, side === 'left' ? PALETTE_W_DEFAULT : INSPECTOR_W_DEFAULT)}
    />
  );
}
