import type { Node } from '@vantrel/document';
import { useDoc } from '../store/useDoc';
import { contractFieldOf, type ContractFieldDef } from './contractFields';
import { useSliderGesture } from './useSliderGesture';
import { withSnapshot } from '../forms/withSnapshot';

/** One contract value: its provenance badge, a reset while stored, and a slider that makes it an assumption. */
export function ContractSlider({ id, node, field }: { id: string; node: Node; field: ContractFieldDef }) {
  const stored = contractFieldOf(node, field.key);
  const value = stored?.value ?? field.def;
  const prov = stored?.prov ?? 'preset';
  const gesture = useSliderGesture();
  return (
    <div className="contract-row">
      <div className="contract-head">
        <span>
          {field.label} <span className={`badge badge-${prov}`}>{prov}</span>
        </span>
        <span className="contract-value">
          {field.unit ? `${value} ${field.unit}` : String(value)}
          {stored && (
            <button
              type="button"
              className="btn-reset"
              title="reset to pack preset"
              onClick={() => withSnapshot(() => useDoc.getState().clearContractField(id, field.key))}
            >
              ↺
            </button>
          )}
        </span>
      </div>
      <input
        type="range"
        aria-label={field.label}
        min={field.min}
        max={field.max}
        step={1}
        value={value}
        {...gesture.handlers}
        onChange={(e) => {
          const v = Number(e.target.value);
          if (Number.isFinite(v)) gesture.change(() => useDoc.getState().setContractField(id, field.key, v));
        }}
      />
    </div>
  );
}
