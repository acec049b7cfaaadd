import type { FlowStep } from '@vantrel/document';

/** The acknowledgement of a queued step; an absent ack means after the work. */
export function AckSelect({ step, onAck }: { step: FlowStep; onAck: (ack: 'before' | 'after') => void }) {
  return (
    <label className="knob">
      ack
      <select aria-label="ack" value={step.ack ?? 'after'} onChange={(e) => onAck(e.target.value as 'before' | 'after')}>
        <option value="before">before work (risky)</option>
        <option value="after">after work</option>
      </select>
    </label>
  );
}
