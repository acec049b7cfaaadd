import { Fragment, useMemo, useRef, type ReactElement } from 'react';
import type { RiskFinding } from '../risk';
import { modKeyHint } from '../shared/keyHint';
import { FlowsPanel } from '../verify/panel';
import { useDoc } from '../store/useDoc';
import { RiskRow } from './RiskRow';
import { assumptionMeter, riskReportHint, riskReportLabel } from './sheetTexts';
import { useRiskFindings } from './useRiskFindings';
import { WindowedRows } from '../shared/WindowedRows';

/** The shortcut list, with the modifier the platform names (⌘ on a Mac, Ctrl+ elsewhere). */
function shortcutRows(): ReadonlyArray<ReadonlyArray<[string, string]>> {
  const mod = (key: string, shift = false) => modKeyHint(key, { shift });
  return [
    [[mod('K'), ' search components']],
    [[mod('Z'), ' undo · '], [mod('Z', true), ' redo']],
    [[mod('A'), ' select all · '], ['⇧click', ' multi-select']],
    [['drag canvas', ' select region · '], ['right-drag', ' pan']],
    [[mod('C'), ' copy · '], [mod('X'), ' cut · '], [mod('V'), ' paste']],
    [[mod('D'), ' duplicate node']],
    [['F', ' fit view · '], ['⌫', ' delete']],
    [['[', ' / '], [']', ' collapse panels']],
    [['right-click', ' context menu']],
    [['2×click node', ' rename it']],
    [['2×click arrow', ' label it']],
    [['2×click canvas', ' write a note']],
    [['drag port', ' draw an edge']],
  ];
}

const store = () => useDoc.getState();

// A large design has tens of thousands of findings: only the rows in view are mounted, as the sheet
// scrolls; a row not yet drawn is taken for one line of title and one of detail.
const ROW_ESTIMATE_PX = 44;

function riskRow(f: RiskFinding, i: number) {
  const target = f.target;
  return (
    <RiskRow
      key={`${f.source}:${f.id}:${i}`}
      f={f}
      onGo={target !== null ? () => store().select({ kind: 'node', id: target }) : undefined}
    />
  );
}

function RiskReport() {
  const findings = useRiskFindings();
  const budgets = useDoc((s) => s.doc.budgets);
  // Counted once per list, not again as rows scroll into view.
  const label = useMemo(() => riskReportLabel(findings), [findings]);
  // Each row built once per list, as it first comes into view; the list keeps its identity while the
  // diagram does, so a rename leaves the rows alone.
  const built = useRef<{ findings: readonly RiskFinding[]; rows: ReactElement[] } | null>(null);
  if (built.current?.findings !== findings) built.current = { findings, rows: [] };
  const { rows } = built.current;
  if (findings.length === 0) return null;
  return (
    <section className="insp-section">
      <div className="sec-label">{label}</div>
      <WindowedRows count={findings.length} estimate={ROW_ESTIMATE_PX} row={(i) => (rows[i] ??= riskRow(findings[i], i))} />
      <p className="hint-text">{riskReportHint({ budgets })}</p>
    </section>
  );
}

function AssumptionRegister() {
  const nodes = useDoc((s) => s.doc.nodes);
  const { assumed, percent } = useMemo(() => assumptionMeter({ nodes }), [nodes]);
  return (
    <section className="insp-section">
      <div className="sec-label">ASSUMPTION REGISTER</div>
      <div className="asm-meter">
        <div className="asm-fill" style={{ width: `${percent}%` }} />
      </div>
      <div className="asm-line">
        <span className={assumed > 0 ? 'asm-count asm-some' : 'asm-count asm-none'}>{assumed} assumed</span>
        <span className="asm-muted"> · 0 measured (pre-build)</span>
      </div>
      <p className="hint-text">
        every contract number is provenance-tagged: <b>preset</b> from a calibrated pack, <b>assumed</b> when you set it by hand, <b>measured</b> when real data arrives.
      </p>
    </section>
  );
}

function Shortcuts() {
  return (
    <section className="insp-section">
      <div className="sec-label">SHORTCUTS</div>
      <ul className="shortcuts">
        {shortcutRows().map((row, i) => (
          <li key={i}>
            {row.map(([key, meaning]) => (
              <Fragment key={key}>
                <kbd>{key}</kbd>
                {meaning}
              </Fragment>
            ))}
          </li>
        ))}
      </ul>
    </section>
  );
}

/** The document sheet, shown when nothing is selected. */
export function DocumentInspector() {
  const purpose = useDoc((s) => s.doc.purpose);
  // Another document's report fills in from the top again.
  const docId = useDoc((s) => s.doc.id);
  return (
    <div className="document-inspector">
      <section className="insp-section insp-first">
        <div className="sec-label">ARCHITECTURE INTENT — WHAT IS THIS SYSTEM?</div>
        <textarea
          className="field doc-purpose"
          aria-label="architecture intent"
          spellCheck={false}
          placeholder="e.g. Checkout platform for a mid-size e-commerce store. ~200 orders/min at peak (Black Friday ×5). Money must never be charged twice; order confirmations may lag but never vanish. Team of 6, on GCP."
          value={purpose ?? ''}
          onFocus={() => store().snapshot()}
          onChange={(e) => store().setPurpose(e.target.value)}
        />
        <p className="hint-text">
          the whole diagram's why — scale, constraints, what must never break. AI drafting &amp; review read this first; it's also the summary a new teammate reads.
        </p>
      </section>
      <RiskReport key={docId} />
      <FlowsPanel />
      <AssumptionRegister />
      <Shortcuts />
    </div>
  );
}
