import type { ObjColor } from '@vantrel/document';
import { MIND_COLORS, type MindLayoutEntry } from './mindLayout';

export interface TopicMenu {
  /** Pixels within the canvas area. */
  x: number;
  y: number;
  id: string;
}

interface Props {
  menu: TopicMenu;
  entry: MindLayoutEntry;
  onClose(): void;
  onAddChild(): void;
  onState(state: 'chosen' | 'rejected' | undefined): void;
  onColor(color: ObjColor): void;
  onDelete(): void;
}

/** The topic's context menu; every item closes it after acting. */
export function MindTopicMenu({ menu, entry, onClose, onAddChild, onState, onColor, onDelete }: Props) {
  const root = entry.n.parent === null;
  const state = entry.n.state;
  const act = (run: () => void) => () => {
    run();
    onClose();
  };
  return (
    <div className="ctx-menu" style={{ left: menu.x, top: menu.y }} onPointerDown={(e) => e.stopPropagation()}>
      <button className="ctx-item" onClick={act(onAddChild)}>
        ＋ Add child <span className="file-hint">Tab</span>
      </button>
      {!root && (
        <button className="ctx-item" onClick={act(() => onState(state === 'chosen' ? undefined : 'chosen'))}>
          {state === 'chosen' ? 'Clear decision' : 'Mark as chosen path'}
        </button>
      )}
      {!root && (
        <button className="ctx-item" onClick={act(() => onState(state === 'rejected' ? undefined : 'rejected'))}>
          {state === 'rejected' ? 'Un-reject' : 'Mark as rejected'}
        </button>
      )}
      <div className="ctx-divider" />
      <div className="mind-color-row">
        {MIND_COLORS.map((c) => (
          <button key={c} className="mind-color-dot" title={c} style={{ background: `var(--obj-${c})` }} onClick={act(() => onColor(c))} />
        ))}
      </div>
      {!root && (
        <>
          <div className="ctx-divider" />
          <button className="ctx-item ctx-danger" onClick={act(onDelete)}>
            Delete branch <span className="file-hint">⌫</span>
          </button>
        </>
      )}
    </div>
  );
}
