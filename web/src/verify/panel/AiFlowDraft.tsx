import { useState } from 'react';
import { AiSettingsPanel, getAiSettings, loadAiRequests } from '../../ai';
import { track } from '../../shared/usage';
import { useDoc } from '../../store/useDoc';
import { addDraftedFlows, draftedMessage, draftFailedMessage, OTHER_DOCUMENT_MESSAGE } from './draftedFlows';

/** "✦ Draft with AI": asks the model for flows of the open document and adds them there. */
export function AiFlowDraft({ onDone }: { onDone: () => void }) {
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState('');
  const [settings, setSettings] = useState(false);
  // A finished draft's message is about its own document and goes when another one opens; one still
  // running stays, to say where its reply went.
  const docId = useDoc((s) => s.doc.id);
  const [shownFor, setShownFor] = useState(docId);
  if (shownFor !== docId) {
    setShownFor(docId);
    if (!busy) setMessage('');
  }

  const draft = async () => {
    setBusy(true);
    setMessage('');
    // AI requests have no time-out: the user may open another document before the reply comes.
    const doc = useDoc.getState().doc;
    try {
      const { flows, warnings } = await (await loadAiRequests()).draftFlows(doc);
      if (!addDraftedFlows(doc.id, flows)) {
        setMessage(OTHER_DOCUMENT_MESSAGE);
        return;
      }
      track('ai_draft', { provider: getAiSettings().provider });
      setMessage(draftedMessage(flows.length, warnings.length));
      onDone();
    } catch (e) {
      setMessage(draftFailedMessage(e));
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className="ai-draft">
      <div className="flow-actions">
        <button type="button" className="btn flow-grow" disabled={busy} onClick={() => void draft()}>
          {busy ? '✦ drafting…' : '✦ Draft with AI'}
        </button>
        <button type="button" className="btn" title="LM Studio connection settings" onClick={() => setSettings((s) => !s)}>
          ⚙
        </button>
      </div>
      {settings && <AiSettingsPanel onClose={() => setSettings(false)} />}
      {message && <p className={message.startsWith('✗') ? 'hint-text ai-err' : 'hint-text'}>{message}</p>}
    </div>
  );
}
