// The flows panel alone on a page, with hooks the benchmark drives from outside.
import { useState } from 'react';
import { createRoot } from 'react-dom/client';
import type { Document } from '@vantrel/document';
import '../../web/src/app/tokens.css';
import '../../web/src/app/global.css';
import '../../web/src/panels/panels.css';
import { FlowsPanel } from '../../web/src/verify/panel';
import { verifyDocument } from '../../web/src/verify/verifyDocument';
import { useDoc } from '../../web/src/store/useDoc';

let remount = () => {};

function Panel() {
  const [key, setKey] = useState(0);
  remount = () => setKey((k) => k + 1);
  return (
    <div className="inspector" style={{ width: 288, height: '100vh' }}>
      <FlowsPanel key={key} />
    </div>
  );
}

Object.assign(window, {
  bench: {
    load: (doc: Document) => useDoc.getState().replaceDoc(doc),
    /** A fresh panel without a report. */
    reset: () => remount(),
    /** The report's sizes: scenarios, violations and the entries of the traces they carry. */
    sizes: () => {
      const report = verifyDocument(useDoc.getState().doc);
      const traces = new Set(report.flows.flatMap((f) => f.violations.map((v) => v.trace)));
      const entries = [...traces].reduce((sum, t) => sum + t.length, 0);
      return { scenarios: report.totalScenarios, violations: report.totalViolations, entries };
    },
    /** One verification of the open document by the engine alone, in ms. */
    engine: () => {
      const t0 = performance.now();
      verifyDocument(useDoc.getState().doc);
      return performance.now() - t0;
    },
  },
});

createRoot(document.getElementById('root')!).render(<Panel />);
