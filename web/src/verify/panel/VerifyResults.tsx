import { memo, useState } from 'react';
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

/** The last verification: per flow a summary line and its violations. */
export const VerifyResults = memo(function VerifyResults({ report }: { report: VerifyReport }) {
  return (
    <div className="verify-results">
      {report.flows.map((f) => (
        <div key={f.flowId} className="verify-flow">
          <div className={f.violations.length === 0 ? 'verify-summary verify-good' : 'verify-summary verify-bad'}>{summaryText(f)}</div>
          {f.violations.map((v, i) => (
            <ViolationRow key={i} v={v} />
          ))}
        </div>
      ))}
      <p className="hint-text">
        deterministic — same design always produces the same findings. toggle a knob above (idempotent, ack after) and verify again: watch violations disappear.
      </p>
    </div>
  );
});
