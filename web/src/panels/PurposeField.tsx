import { useDoc } from '../store/useDoc';

interface Props {
  label: string;
  ariaLabel: string;
  placeholder: string;
  value: string | undefined;
  /** Each change; the form decides what of it is stored. */
  onText: (text: string) => void;
  hint?: string;
}

/** A purpose section: its label, a text area whose focus is one undo step, and an optional hint. */
export function PurposeField({ label, ariaLabel, placeholder, value, onText, hint }: Props) {
  return (
    <section className="insp-section">
      <div className="sec-label">{label}</div>
      <textarea
        className="field"
        aria-label={ariaLabel}
        placeholder={placeholder}
        value={value ?? ''}
        onFocus={() => useDoc.getState().snapshot()}
        onChange={(e) => onText(e.target.value)}
      />
      {hint && <p className="hint-text">{hint}</p>}
    </section>
  );
}
