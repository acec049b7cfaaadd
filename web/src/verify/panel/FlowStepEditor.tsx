import type { FlowStep } from '@vantrel/document';
import { useDoc } from '../../store/useDoc';
import { withSnapshot } from '../../forms/withSnapshot';
import { DraftInput } from '../../forms/DraftInput';
import { EffectsEditor } from './EffectsEditor';
import { compensationPatch, flagPatch, retriesEntry, viaPatch, type Via } from './flowEdits';
import { AckSelect } from './AckSelect';

/** Step i of flow fid in edit mode; every change is one undo step. */
export function FlowStepEditor({ fid, i, step }: { fid: string; i: number; step: FlowStep }) {
  const label = useDoc((s) => s.doc.nodes[step.node]?.label) ?? step.node;
  const change = (patch: Partial<FlowStep>) => withSnapshot(() => useDoc.getState().patchFlowStep(fid, i, patch));
  const queued = step.delivery === 'atLeastOnce';
  const comp = step.compensation ?? [];
  return (
    <div className="flow-step flow-step-edit">
      <div className="flow-step-head">
        <span className="flow-step-n">{i + 1}</span>
        <span className="flow-step-node">{label}</span>
        <button type="button" className="fx-x flow-push" title="remove step" onClick={() => withSnapshot(() => useDoc.getState().removeFlowStep(fid, i))}>
          ×
        </button>
      </div>
      <EffectsEditor effects={step.effects} onChange={(effects) => change({ effects })} />
      <div className="flow-knobs">
        <label className="knob">
          via
          <select aria-label="via" value={queued ? 'atLeastOnce' : 'sync'} onChange={(e) => change(viaPatch(step, e.target.value as Via))}>
            <option value="sync">sync call</option>
            <option value="atLeastOnce">queue (at-least-once)</option>
          </select>
        </label>
        {queued && <AckSelect step={step} onAck={(ack) => change({ ack })} />}
        <label className="knob">
          <input type="checkbox" checked={step.idempotent === true} onChange={(e) => change({ idempotent: flagPatch(e.target.checked) })} />
          idempotent
        </label>
        <label className="knob">
          retries
          <DraftInput
            className="knob-num"
            type="number"
            aria-label="retries"
            min={0}
            max={5}
            value={String(step.retries ?? 0)}
            onText={(text) => change({ retries: retriesEntry(text) })}
          />
        </label>
      </div>
      <details className="fx-comp">
        <summary>⟲ compensation{comp.length > 0 ? ` (${comp.length})` : ''}</summary>
        <EffectsEditor comp effects={comp} onChange={(list) => change(compensationPatch(list))} />
      </details>
    </div>
  );
}
