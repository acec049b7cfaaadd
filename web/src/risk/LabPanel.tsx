import { useMemo } from 'react';
import { useDoc } from '../store/useDoc';
import { useUi, type LabNodeStats } from '../store/useUi';
import { closeLab, labControl, openLab, startLabRun, stopLabRun } from './labClient';
import { clientTotals } from './labPoll';
import { importMeasured } from './measuredImport';
import { labStartCommand } from './labStartCommand';
import { Sparkline } from './Sparkline';
import './lab.css';

const failedOf = (s: LabNodeStats) => s.shed + s.down + s.downstreamFail;

/** The lab in the inspector's place: how to start the agent, or the live run with its controls. */
export function LabPanel() {
  const connected = useUi((s) => s.lab.connected);
  return <div className="lab-panel">{connected ? <LiveLab /> : <NotConnected />}</div>;
}

function NotConnected() {
  return (
    <>
      <div className="lab-title">Run for real</div>
      <div className="lab-sub">vostrik lab — the diagram as live processes</div>
      <p className="hint-text lab-gap-14">the local lab isn’t running. start it in a terminal, then retry:</p>
      <pre className="lab-cmd" onClick={(e) => selectAll(e.currentTarget)}>
        {labStartCommand(location.href)}
      </pre>
      <button className="btn lab-btn-accent btn-full lab-gap-14" onClick={() => void openLab()}>
        Retry connection
      </button>
      <button className="btn btn-full lab-gap-8" onClick={closeLab}>
        Close
      </button>
      <p className="hint-text lab-gap-16">everything runs on 127.0.0.1 — your machine, your processes, nothing leaves.</p>
    </>
  );
}

function selectAll(el: HTMLElement) {
  const range = document.createRange();
  range.selectNodeContents(el);
  const sel = getSelection();
  sel?.removeAllRanges();
  sel?.addRange(range);
}

function LiveLab() {
  const running = useUi((s) => s.lab.running);
  const elapsedSec = useUi((s) => s.lab.elapsedSec);
  const stats = useUi((s) => s.lab.stats);
  const history = useUi((s) => s.lab.history);
  const totals = useMemo(() => clientTotals(stats.values()), [stats]);
  const last = history.length ? history[history.length - 1] : null;
  const okRate = last?.okRate ?? 0;
  const failRate = last?.failRate ?? 0;
  return (
    <>
      <div className="lab-title">
        <span className={running ? 'lab-dot lab-dot-live' : 'lab-dot'} /> Real run
      </div>
      <div className="lab-sub">
        {running ? `live · ${elapsedSec}s` : 'stopped'} · client: {totals.ok} ok
        {totals.fail > 0 && (
          <>
            {' · '}
            <span className="lab-fail">{totals.fail} failed</span>
          </>
        )}
      </div>
      <div className="lab-row-buttons">
        {running ? (
          <button className="btn lab-grow" onClick={() => void stopLabRun()}>
            Stop run
          </button>
        ) : (
          <button className="btn lab-btn-accent lab-grow" onClick={() => void startLabRun()}>
            Start run
          </button>
        )}
        <button className="btn" onClick={closeLab}>
          Close
        </button>
      </div>

      <div className="sec-label lab-section">CLIENT VIEW — LAST 60S</div>
      <Sparkline title="throughput /s" value={`${okRate} ok${failRate > 0 ? ` · ${failRate} fail` : ''}`} points={history} kind="throughput" />
      <Sparkline title="p95 latency" value={`${Math.round(last?.p95 ?? 0)} ms`} points={history} kind="latency" />

      <Chaos stats={stats} />

      <div className="sec-label lab-section">LIVE COMPONENTS</div>
      <LiveTable stats={stats} />

      <div className="sec-label lab-section">MEASURED DATA</div>
      <button className="btn lab-btn-accent btn-full" onClick={importMeasured}>
        Import measured p95 into contracts
      </button>
      <p className="hint-text">
        writes each component’s own-work p95 as a green <b>measured</b> value — assumptions become facts. that’s the
        digital-twin loop.
      </p>
    </>
  );
}

function Chaos({ stats }: { stats: ReadonlyMap<string, LabNodeStats> }) {
  const selection = useDoc((s) => s.selection);
  const entry = selection?.kind === 'node' ? stats.get(selection.id) : undefined;
  if (!entry) {
    return <p className="hint-text lab-gap-12">select a component on canvas to get kill / degrade controls for its live process.</p>;
  }
  if (entry.role === 'generator') return null;
  return (
    <>
      <div className="sec-label lab-section">CHAOS — {entry.label.toUpperCase()}</div>
      <div className="lab-row-buttons">
        {entry.up ? (
          <button className="btn lab-grow lab-kill" onClick={() => void labControl(entry.node, 'kill')}>
            Kill
          </button>
        ) : (
          <button className="btn lab-grow lab-restore" onClick={() => void labControl(entry.node, 'restore')}>
            Restore
          </button>
        )}
        <button className="btn lab-grow" onClick={() => void labControl(entry.node, 'degrade', 4)}>
          Degrade ×4
        </button>
        <button className="btn" title="undo degrade" onClick={() => void labControl(entry.node, 'undegrade')}>
          ↺
        </button>
      </div>
      <p className="hint-text">these hit a real process — failures ripple for real.</p>
    </>
  );
}

function LiveTable({ stats }: { stats: ReadonlyMap<string, LabNodeStats> }) {
  const entries = [...stats.values()];
  if (entries.length === 0) return <p className="hint-text">waiting for first stats…</p>;
  return (
    <div className="lab-table">
      {entries.map((s) => {
        const failed = failedOf(s);
        return (
          <div key={s.node} className={s.up ? 'lab-row' : 'lab-row lab-row-down'}>
            <span className="lab-row-name">{s.label}</span>
            <span className="lab-row-meta">
              {`${s.up ? `${s.ok} ok` : 'DOWN'}${failed > 0 ? ` · ${failed} fail` : ''} · p95 ${Math.round(s.p95Ms)}ms`}
            </span>
          </div>
        );
      })}
    </div>
  );
}
