import { useState } from 'react';
import { numberEntry, type NumberRange } from './numberEntry';

interface Props extends NumberRange {
  label: string;
  value: number;
  step: number;
  /** Called with every accepted entry, already clamped. */
  onValue: (v: number) => void;
  /** The start of an edit: one undo point. */
  onStart: () => void;
}

/**
 * A number field that keeps what is being typed while focused and stores the clamped value, so
 * "150" can be typed into a field whose minimum is 48; on leaving it shows the stored value again.
 */
export function NumberField({ label, value, step, min, max, onValue, onStart }: Props) {
  const [draft, setDraft] = useState<string | null>(null);
  return (
    <label className="num-field">
      <span>{label}</span>
      <input
        type="number"
        step={step}
        min={min}
        max={max}
        value={draft ?? String(value)}
        onFocus={(e) => {
          setDraft(e.currentTarget.value);
          onStart();
        }}
        onBlur={() => setDraft(null)}
        onChange={(e) => {
          setDraft(e.target.value);
          // A browser reports text it cannot parse as an empty value with badInput set: refuse it
          // rather than storing it as an emptied field.
          if (e.target.validity?.badInput) return;
          const v = numberEntry(e.target.value, { min, max });
          if (v !== null) onValue(v);
        }}
      />
    </label>
  );
}
