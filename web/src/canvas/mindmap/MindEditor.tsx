import { useEffect, useRef, type KeyboardEvent as ReactKeyboardEvent } from 'react';
import type { ViewTransform } from '../../store/uiTypes';
import type { MindLayoutEntry } from './mindLayout';

interface Props {
  entry: MindLayoutEntry;
  view: ViewTransform;
  /** The trimmed text ("…" when empty), or null for Escape; then what to add next. */
  onDone(text: string | null, then?: 'sibling' | 'child'): void;
}

const committed = (value: string) => value.trim() || '…';

/** The one-line editor over a topic; its keys never reach the window's listeners. */
export function MindEditor({ entry: e, view, onDone }: Props) {
  const ref = useRef<HTMLInputElement>(null);
  // Set once the editor has handed its text over, so the blur of its removal adds nothing.
  const done = useRef(false);

  useEffect(() => {
    const input = ref.current!;
    input.focus();
    input.setSelectionRange(input.value.length, input.value.length);
  }, []);

  const finish = (text: string | null, then?: 'sibling' | 'child') => {
    if (done.current) return;
    done.current = true;
    onDone(text, then);
  };

  const onKeyDown = (ev: ReactKeyboardEvent<HTMLInputElement>) => {
    ev.stopPropagation();
    ev.nativeEvent.stopImmediatePropagation();
    if (ev.key === 'Enter') {
      ev.preventDefault();
      finish(committed(ev.currentTarget.value), 'sibling');
    } else if (ev.key === 'Tab') {
      ev.preventDefault();
      finish(committed(ev.currentTarget.value), 'child');
    } else if (ev.key === 'Escape') {
      ev.preventDefault();
      finish(null);
    }
  };

  return (
    <input
      ref={ref}
      className="rename-input mind-edit"
      defaultValue={e.n.text}
      placeholder="type the thought…"
      style={{
        left: view.x + (e.x - e.w / 2) * view.z,
        top: view.y + (e.y - 14) * view.z,
        width: Math.max(130, (e.w + 16) * view.z),
        fontSize: Math.max(11, 13 * view.z),
      }}
      onPointerDown={(ev) => ev.stopPropagation()}
      onKeyDown={onKeyDown}
      onBlur={(ev) => finish(committed(ev.currentTarget.value))}
    />
  );
}
