import { EffectKind, type Flow, type Guarantees } from '@vantrel/document';
import { useDoc } from '../../store/useDoc';
import { withSnapshot } from '../../forms/withSnapshot';
import { DraftInput } from '../../forms/DraftInput';
import { DEFAULT_EVENTUAL, expectTarget, flagPatch, guaranteesPatch, withinEntry } from './flowEdits';

type Flag = 'noDoubleCharge' | 'exactlyOnce' | 'allOrCompensated';

const FLAGS: ReadonlyArray<[Flag, string]> = [
  ['noDoubleCharge', 'never charge twice'],
  ['exactlyOnce', 'no lost / duplicated outcome'],
  ['allOrCompensated', 'all steps or compensated (saga)'],
];

/** The laws of one flow. Each change, each keystroke included, is its own undo step. */
export function GuaranteesEditor({ fid, flow }: { fid: string; flow: Flow }) {
  const laws = flow.guarantees ?? {};
  const ed = laws.eventualDelivery;
  const change = (c: Partial<Record<keyof Guarantees, unknown>>) =>
    withSnapshot(() => {
      // Read the flow at the moment of the change: two changes in one render must not undo each other.
      const current = useDoc.getState().doc.flows?.[fid];
      if (current) useDoc.getState().patchFlow(fid, guaranteesPatch(current, c as Partial<Guarantees>));
    });
  return (
    <div className="g-editor">
      <div className="sec-sub">laws to verify</div>
      {FLAGS.map(([key, label]) => (
        <label key={key} className="knob">
          <input type="checkbox" checked={laws[key] === true} onChange={(e) => change({ [key]: flagPatch(e.target.checked) })} />
          {label}
        </label>
      ))}
      <label className="knob">
        <input type="checkbox" checked={ed !== undefined} onChange={(e) => change({ eventualDelivery: e.target.checked ? DEFAULT_EVENTUAL : undefined })} />
        eventually happens:
      </label>
      {ed && (
        <div className="fx-add g-ed">
          <select
            className="field"
            aria-label="expected effect kind"
            value={ed.expect.kind}
            onChange={(e) => change({ eventualDelivery: { ...ed, expect: { ...ed.expect, kind: e.target.value as EffectKind } } })}
          >
            {EffectKind.options.map((k) => (
              <option key={k} value={k}>
                {k}
              </option>
            ))}
          </select>
          <DraftInput className="field" aria-label="expected effect target" value={ed.expect.target} onText={(text) => change({ eventualDelivery: expectTarget(ed, text) })} />
          <span className="knob">within</span>
          <DraftInput
            className="knob-num knob-num-wide"
            type="number"
            aria-label="within"
            min={1}
            value={String(ed.withinMs)}
            onText={(text) => change({ eventualDelivery: { ...ed, withinMs: withinEntry(text) } })}
          />
          <span className="knob">ms</span>
        </div>
      )}
    </div>
  );
}
