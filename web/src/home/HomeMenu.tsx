import { useEffect, useRef } from 'react';

export interface MenuEntry {
  label: string;
  run?: () => void;
  danger?: boolean;
  /** A divider instead of an entry. */
  divider?: boolean;
}

/** A context menu fixed at the pointer; any press elsewhere closes it, its own presses stay inside. */
export function HomeMenu({ x, y, entries, onClose }: { x: number; y: number; entries: MenuEntry[]; onClose: () => void }) {
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const away = (e: PointerEvent) => {
      if (!box.current?.contains(e.target as Node)) onClose();
    };
    window.addEventListener('pointerdown', away);
    return () => window.removeEventListener('pointerdown', away);
  }, [onClose]);
  return (
    <div
      ref={box}
      className="home-menu"
      role="menu"
      style={{ left: x, top: y }}
      onPointerDown={(e) => e.stopPropagation()}
      onContextMenu={(e) => {
        e.preventDefault();
        e.stopPropagation();
      }}
    >
      {entries.map((entry, i) =>
        entry.divider ? (
          <div key={i} className="home-menu-divider" />
        ) : (
          <button
            key={entry.label}
            type="button"
            role="menuitem"
            className={entry.danger ? 'home-menu-item danger' : 'home-menu-item'}
            onClick={() => {
              onClose();
              entry.run?.();
            }}
          >
            {entry.label}
          </button>
        ),
      )}
    </div>
  );
}
