import type { Text } from '@vantrel/document';
import { useDoc } from '../store/useDoc';
import { ColorSwatches } from './ColorSwatches';
import { PurposeField } from './PurposeField';
import { Segmented } from './Segmented';
import { SliderField } from './SliderField';
import { absentIf, typedNotes } from './storedValue';
import { withSnapshot } from '../forms/withSnapshot';

const DEFAULT_SIZE = 13;
const WEIGHT = [{ key: 'normal', label: 'Regular' }, { key: 'bold', label: 'Bold' }] as const;
const FONT = [{ key: 'sans', label: 'Sans' }, { key: 'mono', label: 'Mono' }] as const;

const store = () => useDoc.getState();

/** The form of a selected free-text note; its words are edited on the canvas. */
export function TextInspector({ id, item }: { id: string; item: Text }) {
  const patch = (p: Partial<Text>) => store().patchText(id, p);
  const choose = (p: Partial<Text>) => withSnapshot(() => patch(p));
  const size = item.size ?? DEFAULT_SIZE;
  return (
    <div className="text-inspector">
      <div className="insp-title">Text note</div>
      <div className="insp-sub insp-sub-flat">double-click it on canvas to edit the words</div>

      <section className="insp-section">
        <SliderField label="font size" shown={`${size}px`} min={10} max={44} step={1} value={size} onValue={(v) => patch({ size: absentIf(v, DEFAULT_SIZE) })} />
      </section>

      <section className="insp-section">
        <div className="sec-label">WEIGHT</div>
        <Segmented value={item.weight ?? 'normal'} options={WEIGHT} onPick={(w) => choose({ weight: absentIf(w, 'normal') })} />
      </section>

      <section className="insp-section">
        <div className="sec-label">TYPEFACE</div>
        <Segmented value={item.font ?? 'sans'} options={FONT} onPick={(f) => choose({ font: absentIf(f, 'sans') })} />
      </section>

      <section className="insp-section">
        <div className="sec-label">COLOR</div>
        <ColorSwatches value={item.color} onPick={(color) => patch({ color })} />
      </section>

      <PurposeField
        label="PURPOSE — WHY IS THIS NOTE HERE?"
        ariaLabel="note purpose"
        placeholder="e.g. warns future readers that this region is being migrated in Q3."
        value={item.notes}
        onText={(text) => patch({ notes: typedNotes(text) })}
      />

      <button type="button" className="btn btn-danger btn-full" onClick={() => store().removeSelection()}>
        Delete text
      </button>
    </div>
  );
}
