import { useEffect, useRef, useState } from 'react';

/**
 * Open state of a drop-down that closes on any pointer press outside the element under `ref`. Presses in
 * the in-app dialog are left alone: a menu entry that asks something keeps its menu open while it asks.
 */
export function useDropdown<T extends HTMLElement>() {
  const [open, setOpen] = useState(false);
  const ref = useRef<T>(null);
  useEffect(() => {
    if (!open) return;
    const onPress = (e: PointerEvent) => {
      const target = e.target instanceof Element ? e.target : null;
      if (target && (ref.current?.contains(target) || target.closest('.modal-veil'))) return;
      setOpen(false);
    };
    window.addEventListener('pointerdown', onPress, true);
    return () => window.removeEventListener('pointerdown', onPress, true);
  }, [open]);
  return { open, setOpen, ref };
}
