import { useEffect, useLayoutEffect, useRef } from 'react';
import { createPortal } from 'react-dom';
import { useDoc, wholeDocFragment } from '../../store/useDoc';
import { useUi, type ContextMenuTarget } from '../../store/useUi';
import { canvasEntries, itemColor, itemEntries, SWATCH_COLORS, type MenuCommand } from './menuItems';
import { keepInWindow } from './menuPlacement';

type ItemTarget = Exclude<ContextMenuTarget, { kind: 'canvas' }>;

/** A temporary anchor, so the desktop shell's link service (which watches anchor clicks) opens it. */
function openExternal(url: string): void {
  const a = document.createElement('a');
  a.href = url;
  a.target = '_blank';
  a.rel = 'noopener noreferrer';
  a.style.display = 'none';
  document.body.appendChild(a);
  a.click();
  a.remove();
}

function patchItem(t: ItemTarget, patch: Record<string, unknown>): void {
  const s = useDoc.getState();
  if (t.kind === 'node') s.patchNode(t.id, patch);
  else if (t.kind === 'edge') s.patchEdge(t.id, patch);
  else if (t.kind === 'text') s.patchText(t.id, patch);
  else s.patchBox(t.id, patch);
}

function run(cmd: MenuCommand, target: ContextMenuTarget): void {
  const s = useDoc.getState();
  const ui = useUi.getState();
  if (target.kind === 'canvas') {
    const x = Math.round(target.wx);
    const y = Math.round(target.wy);
    switch (cmd.do) {
      case 'paste':
        if (ui.clipboard) s.pasteClipboard(ui.clipboard.payload, { x: target.wx, y: target.wy }, 1);
        return;
      case 'addNote':
        ui.setEditing({ kind: 'text', id: s.addText(x, y) });
        return;
      case 'addBox':
        s.addBox(x, y);
        return;
      case 'copyAll':
        ui.setClipboard(wholeDocFragment(s.doc));
        return;
      case 'fit':
        ui.fitView();
        return;
    }
    return;
  }
  const id = target.id;
  switch (cmd.do) {
    case 'copy':
    case 'cut': {
      const payload = s.buildClipboard();
      if (payload) ui.setClipboard(payload);
      if (cmd.do === 'cut') s.removeSelection();
      return;
    }
    case 'rename':
      ui.setEditing({ kind: 'node', id });
      return;
    case 'duplicateNode':
      s.duplicateNode(id);
      return;
    case 'openLink':
      openExternal(cmd.url);
      return;
    case 'patch':
      s.snapshot();
      patchItem(target, cmd.patch);
      return;
    case 'editLabel':
      ui.setEditing({ kind: 'edgeLabel', id });
      return;
    case 'duplicateArrow': {
      const e = s.doc.edges[id];
      if (e) s.pasteClipboard({ kind: 'edge', edge: JSON.parse(JSON.stringify(e)) }, undefined, 1);
      return;
    }
    case 'reverse':
      s.reverseEdge(id);
      return;
    case 'editText':
      ui.setEditing({ kind: 'text', id });
      return;
    case 'toggleCollapse':
      if (cmd.collapse) s.collapseBox(id);
      else s.expandBox(id);
      return;
    case 'editBoxLabel':
      ui.setEditing({ kind: 'boxLabel', id });
      return;
  }
}

/** The canvas's right-click menu; closes on an outside press, on the window's blur and after a command. */
export function ContextMenu() {
  const ctx = useUi((s) => s.ctx);
  const doc = useDoc((s) => s.doc);
  const hasClipboard = useUi((s) => s.clipboard !== null);
  const panel = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!ctx) return;
    const close = () => useUi.getState().setCtx(null);
    const onDown = (e: PointerEvent) => {
      if (panel.current && e.target instanceof Node && panel.current.contains(e.target)) return;
      close();
    };
    window.addEventListener('pointerdown', onDown);
    window.addEventListener('blur', close);
    return () => {
      window.removeEventListener('pointerdown', onDown);
      window.removeEventListener('blur', close);
    };
  }, [ctx]);

  // The store places the menu within the canvas by an estimated size; its real size is known only
  // now, so it is moved to stay whole inside the window, over the panels if need be.
  useLayoutEffect(() => {
    const el = panel.current;
    if (!ctx || !el) return;
    const vp = useUi.getState().viewportEl?.getBoundingClientRect() ?? { left: 0, top: 0 };
    const at = keepInWindow(
      { x: vp.left + ctx.x, y: vp.top + ctx.y },
      { w: el.offsetWidth, h: el.offsetHeight },
      { w: window.innerWidth, h: window.innerHeight },
    );
    el.style.left = `${at.x}px`;
    el.style.top = `${at.y}px`;
  });

  if (!ctx) return null;
  const target = ctx.target;
  const entries = target.kind === 'canvas' ? canvasEntries(doc, hasClipboard) : itemEntries(doc, target);
  if (!entries) return null;

  const act = (fn: () => void) => () => {
    fn();
    useUi.getState().setCtx(null);
  };
  const current = target.kind === 'canvas' ? undefined : itemColor(doc, target);

  // In the page's body, so the stage's clipping cannot cut it and it stacks above the side panels.
  return createPortal(
    <div
      ref={panel}
      className="ctx-menu"
      onPointerDown={(e) => e.stopPropagation()}
      onContextMenu={(e) => e.preventDefault()}
    >
      {entries.map((en) => (
        <MenuItem key={en.label} label={en.label} onClick={act(() => run(en.cmd, target))} />
      ))}
      {target.kind !== 'canvas' && (
        <>
          <div className="ctx-swatches">
            {SWATCH_COLORS.map((c) => (
              <button
                key={c ?? 'default'}
                className={'swatch' + (c ? '' : ' swatch-default') + (c === current ? ' swatch-on' : '')}
                title={c ?? 'default'}
                style={c ? { background: `var(--obj-${c})` } : undefined}
                onClick={act(() => {
                  useDoc.getState().snapshot();
                  patchItem(target, { color: c });
                })}
              />
            ))}
          </div>
          <div className="ctx-divider" />
          <MenuItem label="Delete" danger onClick={act(() => useDoc.getState().removeSelection())} />
        </>
      )}
    </div>,
    document.body,
  );
}

export function MenuItem({ label, onClick, danger }: { label: string; onClick: () => void; danger?: boolean }) {
  return (
    <button className={'ctx-item' + (danger ? ' ctx-danger' : '')} onClick={onClick}>
      {label}
    </button>
  );
}
