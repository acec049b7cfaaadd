export interface SegmentOption<K extends string> {
  key: K;
  label: string;
}

/** The label-weight choice of connections and boxes; normal is stored as absent. */
export const LABEL_WEIGHT = [{ key: 'normal', label: 'regular' }, { key: 'bold', label: 'bold' }] as const;

/** Solid or dashed lines (connections, box borders); solid is stored as absent. */
export const LINE_STYLE = [{ key: 'solid', label: '── solid' }, { key: 'dashed', label: '╌╌ dashed' }] as const;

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
