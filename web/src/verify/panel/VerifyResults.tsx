import { memo, useState } from 'react';
import { useRevealed } from '../../shared/useRevealed';
import type { Violation } from '../guaranteeChecks';
import type { VerifyReport } from '../verifyDocument';
import { summaryText } from './flowTexts';
import { TraceView } from './TraceView';

/** A violation; its trace lines are built only once the disclosure is opened. */
const ViolationRow = memo(function ViolationRow({ v }: { v: Violation }) {
  const [open, setOpen] = useState(false);
  return (
    <div className="violation">
      <div className="violation-head">
        <span className="badge badge-assumed">{v.guarantee}</span>
        <span className="violation-title">{v.title}</span>
      </div>
      <div className="violation-scenario">under: {v.scenarioDescription}</div>
      <div className="violation-detail">{v.detail}</div>
      <details onToggle={(e) => setOpen(e.currentTarget.open)}>
        <summary>show the exact interleaving</summary>
        {open && <TraceView trace={v.trace} />}
      </details>
    </div>
  );
});

// A first screenful of violations at once, the rest a batch per frame: a report of a thousand
// violations shows every flow's summary in the frame after the press.
const FIRST = 20;
const BATCH = 150;

/** The last verification: per flow a summary line and its violations. Mount one per report. */
export const VerifyResults = memo(function VerifyResults({ report }: { report: VerifyReport }) {
  const revealed = useRevealed(report.totalViolations, FIRST, BATCH);
  let before = 0;
  return (
    <div className="verify-results">
      {report.flows.map((f) => {
        const shown = f.violations.slice(0, Math.max(0, revealed - before));
        before += f.violations.length;
        return (
          <div key={f.flowId} className="verify-flow">
            <div className={f.violations.length === 0 ? 'verify-summary verify-good' : 'verify-summary verify-bad'}>{summaryText(f)}</div>
            {shown.map((v, i) => (
              <ViolationRow key={i} v={v} />
            ))}
          </div>
        );
      })}
      <p className="hint-text">
        deterministic — same design always produces the same findings. toggle a knob above (idempotent, ack after) and verify again: watch violations disappear.
      </p>
    </div>
  );
});
