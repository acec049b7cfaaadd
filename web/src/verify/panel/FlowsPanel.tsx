import './flows.css';
import { useCallback, useMemo, useState, useSyncExternalStore } from 'react';
import { iconsVersion, subscribeIcons } from '../../catalog';
import type { Flow } from '@vantrel/document';
import { track } from '../../shared/usage';
import { WindowedRows } from '../../shared/WindowedRows';
import { useDoc } from '../../store/useDoc';
import { useUi } from '../../store/useUi';
import { loadVerifier } from '..';
import type { VerifyReport } from '../verifyDocument';
import { AiFlowDraft } from './AiFlowDraft';
import { FlowCard } from './FlowCard';
import { PendingEffectsContext, pendingEffects } from './pendingEffects';
import { startNewFlow } from './startNewFlow';
import { hasStarterFlow, starterFlow } from './starterFlow';
import { VerifyResults } from './VerifyResults';

// A large design declares hundreds of flows: only the cards in view are mounted, as the sheet scrolls.
const CARD_ESTIMATE_PX = 120;

interface CardsProps {
  entries: [string, Flow][];
  editing: string | null;
  recording: string | null;
  onEdit: (id: string, on: boolean) => void;
  onRemove: (id: string) => void;
}

/** The document's flow cards in map order; mount one per document, so another starts measured afresh. */
function FlowCards({ entries, editing, recording, onEdit, onRemove }: CardsProps) {
  const card = (i: number) => {
    const [id, flow] = entries[i];
    return <FlowCard key={id} id={id} flow={flow} editing={editing === id} recording={recording === id} onEdit={onEdit} onRemove={onRemove} />;
  };
  return <WindowedRows count={entries.length} estimate={CARD_ESTIMATE_PX} row={card} />;
}

/** The "FLOWS & GUARANTEES" section of the document sheet. */
export function FlowsPanel() {
  const docId = useDoc((s) => s.doc.id);
  const flows = useDoc((s) => s.doc.flows);
  const nodes = useDoc((s) => s.doc.nodes);
  const flowRec = useUi((s) => s.flowRec);
  const icons = useSyncExternalStore(subscribeIcons, iconsVersion);
  const [editing, setEditing] = useState<string | null>(null);
  const [report, setReport] = useState<VerifyReport | null>(null);
  // Each verification mounts its own results view, which reveals a long list from the top.
  const [run, setRun] = useState(0);
  // The edit-mode card and the report belong to one document: both go when another is opened under
  // the sheet. The AI draft control stays, so it can say that a late reply was for another document.
  const [shownFor, setShownFor] = useState(docId);
  if (shownFor !== docId) {
    setShownFor(docId);
    setEditing(null);
    setReport(null);
  }
  const entries = Object.entries(flows ?? {});
  // The starter reads the catalogue (categories, kinds), which changes when a pack loads. It is built
  // when asked for: building it walks every node and edge, which each edit of a large diagram would pay.
  const starter = useMemo(() => hasStarterFlow({ nodes }), [nodes, icons]);

  // Only the edit-mode card's rows are held: whatever takes the card out of edit mode first adds what they hold.
  const [pending] = useState(pendingEffects);
  const edit = useCallback((id: string, on: boolean) => {
    pending.addAll();
    setEditing((cur) => (on ? id : cur === id ? null : cur));
  }, []);
  const editNew = useCallback((id: string) => edit(id, true), []);
  const remove = useCallback((id: string) => {
    if (useUi.getState().flowRec === id) useUi.getState().setFlowRec(null);
    setEditing((cur) => (cur === id ? null : cur));
    useDoc.getState().removeFlow(id);
    setReport(null);
  }, []);

  const verify = async () => {
    track('verify_run');
    const doc = useDoc.getState().doc;
    const { verifyDocument } = await loadVerifier();
    // The engine loads on the first verification; a report never lands on a document opened meanwhile.
    if (useDoc.getState().doc.id !== doc.id) return;
    setReport(verifyDocument(doc));
    setRun((n) => n + 1);
  };

  const clearReport = useCallback(() => setReport(null), []);

  // One tree for both states, so the AI draft control keeps its message when the first flows arrive.
  const empty = entries.length === 0;
  return (
    <section className="insp-section flows-panel">
      <div className="sec-label">FLOWS &amp; GUARANTEES</div>
      {empty ? (
        <p className="hint-text flows-empty">
          no flows declared on this diagram yet. a flow is a business journey ("place order") traced across your services, with laws that must hold under failure ("never charge twice", "no message lost").
        </p>
      ) : (
        <PendingEffectsContext.Provider value={pending}>
          <FlowCards key={docId} entries={entries} editing={editing} recording={flowRec} onEdit={edit} onRemove={remove} />
        </PendingEffectsContext.Provider>
      )}
      <button type="button" className="btn btn-full" onClick={() => void startNewFlow(editNew)}>
        ＋ New flow — name it, then click components in order
      </button>
      <AiFlowDraft onDone={clearReport} />
      {empty && starter && (
        <button
          type="button"
          className="btn btn-full flow-gap"
          onClick={() => {
            const flow = starterFlow(useDoc.getState().doc);
            if (flow) useDoc.getState().addFlow(flow);
            setReport(null);
          }}
        >
          ＋ Add generic starter flow (placeholder effects)
        </button>
      )}
      {!empty && (
        <>
          <button type="button" className="btn btn-full btn-accent flow-gap" onClick={() => void verify()}>
            ⚖ Verify guarantees
          </button>
          <p className="hint-text">
            derives every failure scenario from the declared structure (crash at each boundary, timeout-that-succeeded, duplicate delivery…), runs all of them, checks your laws.
          </p>
          {report && <VerifyResults key={run} report={report} />}
        </>
      )}
    </section>
  );
}
