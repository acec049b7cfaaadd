import { ObjColor } from '@vantrel/document';
import { withSnapshot } from '../forms/withSnapshot';

type Colour = ObjColor;

/** Default swatch (no colour) followed by the six object colours; a pick is one undo step. */
export function ColorSwatches({ value, onPick }: { value: Colour | undefined; onPick: (c: Colour | undefined) => void }) {
  const options: Array<Colour | undefined> = [undefined, ...ObjColor.options];
  return (
    <div className="swatches">
      {options.map((c) => (
        <button
          key={c ?? 'default'}
          type="button"
          className={value === c ? 'swatch swatch-on' : 'swatch'}
          title={c ?? 'default'}
          aria-label={c ?? 'default'}
          style={c ? { background: `var(--obj-${c})` } : undefined}
          onClick={() => withSnapshot(() => onPick(c))}
        />
      ))}
    </div>
  );
}
