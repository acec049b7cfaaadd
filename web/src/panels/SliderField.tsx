import { useSliderGesture } from './useSliderGesture';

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

/** A labelled range control; each gesture, by pointer or by keyboard, is one undo step. */
export function SliderField({ label, shown, min, max, step, value, onValue }: Props) {
  const gesture = useSliderGesture();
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
        {...gesture.handlers}
        onChange={(e) => {
          const v = Number(e.target.value);
          if (Number.isFinite(v)) gesture.change(() => onValue(v));
        }}
      />
    </label>
  );
}
