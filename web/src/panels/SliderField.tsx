import type { KeyboardEvent } from 'react';
import { useDoc } from '../store/useDoc';

// The keys with which a range control changes its value.
const SLIDER_KEYS = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'PageUp', 'PageDown', 'Home', 'End']);

const snapshot = () => useDoc.getState().snapshot();

/** One undo point per key press on a slider; a held key's repeats belong to the same press. */
export function onSliderKey(e: KeyboardEvent<HTMLInputElement>): void {
  if (SLIDER_KEYS.has(e.key) && !e.repeat) snapshot();
}

interface Props {
  label: string;
  /** The value as the field's head shows it. */
  shown: string;
  min: number;
  max: number;
  step: number;
  value: number;
  onValue: (v: number) => void;
}

/** A labelled range control; each gesture, a pointer press or a key press, is one undo step. */
export function SliderField({ label, shown, min, max, step, value, onValue }: Props) {
  return (
    <label className="range-field">
      <span>{label}</span>
      <span className="range-value">{shown}</span>
      <input
        type="range"
        aria-label={label}
        min={min}
        max={max}
        step={step}
        value={value}
        onPointerDown={snapshot}
        onKeyDown={onSliderKey}
        onChange={(e) => {
          const v = Number(e.target.value);
          if (Number.isFinite(v)) onValue(v);
        }}
      />
    </label>
  );
}
