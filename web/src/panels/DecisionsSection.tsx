import { useState } from 'react';
import type { Decision } from '@vantrel/document';
import { useDoc } from '../store/useDoc';
import { webLink } from './nodeLinks';

const EMPTY_DRAFT = { text: '', author: '', link: '' };

/** The decisions recorded on one element, and the form that records another. */
export function DecisionsSection({ kind, id }: { kind: Decision['kind']; id: string }) {
  const decisions = useDoc((s) => s.doc.decisions);
  const [open, setOpen] = useState(false);
  const [draft, setDraft] = useState(EMPTY_DRAFT);
  const mine = Object.entries(decisions ?? {}).filter(([, d]) => d.target === id);

  const add = () => {
    useDoc.getState().addDecision(kind, id, draft);
    setDraft(EMPTY_DRAFT);
    setOpen(false);
  };

  return (
    <section className="insp-section">
      <div className="sec-label">DECISIONS — WHY IS IT THIS WAY?</div>
      {mine.map(([key, d]) => {
        const href = webLink(d.link);
        return (
          <div key={key} className="decision">
            <div className="decision-body">
              <div className="decision-text">{d.text}</div>
              <div className="decision-meta">
                {d.author ? `${d.author} · ` : ''}
                {d.date}
                {href && (
                  <>
                    {' · '}
                    <a href={href} target="_blank" rel="noopener noreferrer">
                      context ↗
                    </a>
                  </>
                )}
              </div>
            </div>
            <button type="button" className="decision-x" title="remove decision" onClick={() => useDoc.getState().removeDecision(key)}>
              ×
            </button>
          </div>
        );
      })}
      {open ? (
        <div className="decision-form">
          <textarea
            autoFocus
            className="field"
            placeholder="e.g. Kafka over SQS: need replay + ordering per key. Rejected SQS FIFO (throughput cap)."
            value={draft.text}
            onChange={(e) => setDraft({ ...draft, text: e.target.value })}
          />
          <input className="field" placeholder="who decided (optional)" value={draft.author} onChange={(e) => setDraft({ ...draft, author: e.target.value })} />
          <input
            className="field"
            placeholder="link to RFC / thread (optional)"
            value={draft.link}
            onChange={(e) => setDraft({ ...draft, link: e.target.value })}
          />
          <div className="decision-actions">
            <button type="button" className="btn" disabled={draft.text.trim() === ''} onClick={add}>
              Add decision
            </button>
            <button type="button" className="btn" onClick={() => setOpen(false)}>
              Cancel
            </button>
          </div>
        </div>
      ) : (
        <button type="button" className="btn btn-full" onClick={() => setOpen(true)}>
          ＋ Record a decision
        </button>
      )}
      {mine.length === 0 && !open && (
        <p className="hint-text">the most expensive knowledge is the why that walked out the door. one line is enough.</p>
      )}
    </section>
  );
}
