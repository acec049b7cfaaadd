export interface SegmentOption<K extends string> {
  key: K;
  label: string;
}

/** A row of equal buttons, one per option; the current one is marked "on". */
export function Segmented<K extends string>({
  value, options, onPick,
}: { value: K; options: readonly SegmentOption<K>[]; onPick: (key: K) => void }) {
  return (
    <div className="segmented">
      {options.map((o) => (
        <button key={o.key} type="button" className={o.key === value ? 'on' : undefined} aria-pressed={o.key === value} onClick={() => onPick(o.key)}>
          {o.label}
        </button>
      ))}
    </div>
  );
}
