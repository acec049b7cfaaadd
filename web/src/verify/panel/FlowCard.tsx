import { Fragment, memo } from 'react';
import type { Flow, FlowStep } from '@vantrel/document';
import { useDoc } from '../../store/useDoc';
import { useUi } from '../../store/useUi';
import { withSnapshot } from '../../forms/withSnapshot';
import { AckSelect } from './AckSelect';
import { DraftInput } from '../../forms/DraftInput';
import { flagPatch } from './flowEdits';
import { effectText } from './flowTexts';
import { FlowStepEditor } from './FlowStepEditor';
import { GuaranteesEditor } from './GuaranteesEditor';
import { useItemKeys } from './stepKeys';

const LAW_KEYS = ['noDoubleCharge', 'exactlyOnce', 'allOrCompensated', 'eventualDelivery'] as const;

interface Props {
  id: string;
  flow: Flow;
  editing: boolean;
  recording: boolean;
  onEdit: (id: string, on: boolean) => void;
  onRemove: (id: string) => void;
}

const store = () => useDoc.getState();

function StepChain({ steps }: { steps: FlowStep[] }) {
  const nodes = useDoc((s) => s.doc.nodes);
  return (
    <div className="flow-chain">
      {steps.map((s, i) => (
        <Fragment key={i}>
          {i > 0 && <span className="flow-arrow">{s.delivery === 'atLeastOnce' ? '⇢' : '→'}</span>}
          {nodes[s.node]?.label ?? s.node}
        </Fragment>
      ))}
    </div>
  );
}

/** A step in read mode: its effects and the knobs that are most often turned. */
function StepRow({ fid, i, step }: { fid: string; i: number; step: FlowStep }) {
  const change = (patch: Partial<FlowStep>) => withSnapshot(() => store().patchFlowStep(fid, i, patch));
  const comp = step.compensation ?? [];
  return (
    <div className="flow-step">
      <div className="flow-step-head">
        <span className="flow-step-n">{i + 1}</span>
        <span className="flow-step-effects">{step.effects.length ? step.effects.map(effectText).join(' · ') : 'no effects'}</span>
      </div>
      <div className="flow-knobs">
        <label className="knob">
          <input type="checkbox" checked={step.idempotent === true} onChange={(e) => change({ idempotent: flagPatch(e.target.checked) })} />
          idempotent
        </label>
        {step.delivery === 'atLeastOnce' && <AckSelect step={step} onAck={(ack) => change({ ack })} />}
        {(step.retries ?? 0) > 0 && <span className="knob-tag">retries: {step.retries}</span>}
        {comp.length > 0 && <span className="knob-tag">⟲ {comp.map((e) => e.kind).join(',')}</span>}
      </div>
    </div>
  );
}

/** One flow's card; memoised, so a new report or another card's edit does not redraw it. */
export const FlowCard = memo(function FlowCard({ id, flow, editing, recording, onEdit, onRemove }: Props) {
  const setRec = useUi((s) => s.setFlowRec);
  const stepKeys = useItemKeys(flow.steps);
  const laws = flow.guarantees ?? {};
  return (
    <div className={recording ? 'flow-card flow-card-rec' : 'flow-card'}>
      <div className="flow-name">
        {editing ? (
          <DraftInput
            className="flow-name-input"
            aria-label="flow name"
            value={flow.name}
            onFocus={() => store().snapshot()}
            onText={(name) => {
              if (name !== '') store().patchFlow(id, { name });
            }}
          />
        ) : (
          <span className="flow-title">
            {flow.name}
            {flow.saga === true && <span className="badge badge-config">saga</span>}
          </span>
        )}
        {editing ? (
          <button
            type="button"
            className="btn btn-mini flow-push"
            title="done editing"
            onClick={() => {
              if (recording) setRec(null);
              onEdit(id, false);
            }}
          >
            done
          </button>
        ) : (
          <button type="button" className="btn btn-mini flow-push" title="edit steps, effects & laws" onClick={() => onEdit(id, true)}>
            ✎ edit
          </button>
        )}
        <button type="button" className="fx-x" title="remove flow" onClick={() => onRemove(id)}>
          ×
        </button>
      </div>
      {flow.steps.length > 0 && <StepChain steps={flow.steps} />}
      {editing ? (
        <>
          {flow.steps.map((step, i) => (
            <FlowStepEditor key={stepKeys[i]} fid={id} i={i} step={step} />
          ))}
          <button
            type="button"
            className={recording ? 'btn btn-full btn-diffing flow-gap' : 'btn btn-full flow-gap'}
            onClick={() => setRec(recording ? null : id)}
          >
            {recording ? '● recording — click components on the canvas · stop' : '＋ add steps — click components on the canvas'}
          </button>
          <label className="knob flow-saga">
            <input type="checkbox" checked={flow.saga === true} onChange={(e) => withSnapshot(() => store().patchFlow(id, { saga: flagPatch(e.target.checked) }))} />
            saga — on abort, run earlier steps' compensations
          </label>
          <GuaranteesEditor fid={id} flow={flow} />
        </>
      ) : (
        <>
          {flow.steps.length === 0 && <p className="hint-text">no steps yet — hit ✎ edit and click components on the canvas.</p>}
          {flow.steps.map((step, i) => (
            <StepRow key={i} fid={id} i={i} step={step} />
          ))}
          <div className="flow-guarantees">
            {Object.keys(laws)
              .filter((k) => (LAW_KEYS as readonly string[]).includes(k) && laws[k as (typeof LAW_KEYS)[number]])
              .map((k) => (
                <span key={k} className="badge badge-measured">
                  {k}
                </span>
              ))}
          </div>
        </>
      )}
    </div>
  );
});
