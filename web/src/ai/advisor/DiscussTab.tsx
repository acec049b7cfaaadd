import { useState } from 'react';
import { AnchorChips } from './AnchorChips';
import { enterPressed, Message, Thinking } from './AdviceCard';
import { useAdvisor } from './useAdvisor';

/** A free conversation about the design whose answers point at components. */
export function DiscussTab() {
  const discuss = useAdvisor((s) => s.discuss);
  const awaited = useAdvisor((s) => s.discussBusy);
  const error = useAdvisor((s) => s.error);
  const [question, setQuestion] = useState('');
  const ask = () => {
    if (question.trim() === '' || awaited) return;
    void useAdvisor.getState().ask(question.trim());
    setQuestion('');
  };

  return (
    <>
      <div className="adv-disclaimer">
        <span className="adv-spark">✦</span> <b>Anchored discussion.</b> Ask anything about <i>this</i> architecture — answers
        point at real components, and good ones can be promoted into review cards.
      </div>
      <div className="adv-reply">
        <input
          className="adv-input"
          placeholder="ask about this architecture…"
          value={question}
          disabled={awaited}
          onChange={(e) => setQuestion(e.target.value)}
          onKeyDown={(e) => enterPressed(e) && ask()}
        />
        <button type="button" className="btn btn-mini" disabled={awaited || question.trim() === ''} onClick={ask}>
          Ask
        </button>
      </div>
      {discuss.length === 0 && !awaited && (
        <p className="hint-text">
          e.g. “should this be event-driven?” · “what breaks first at 10× load?” · “is one Postgres enough for my availability goal?”
        </p>
      )}
      {discuss.map((m, i) => (
        <div key={i} className={`adv-msg adv-msg-${m.who}`}>
          <Message who={m.who} text={m.text} />
          {m.who === 'ai' && m.anchors && <AnchorChips ids={m.anchors} />}
          {m.who === 'ai' && (
            <button type="button" className="btn btn-mini adv-promote" onClick={() => useAdvisor.getState().promote(i)}>
              ⤴ promote to review card
            </button>
          )}
        </div>
      ))}
      {awaited && <Thinking />}
      {error !== null && <p className="hint-text ai-err">✗ {error}</p>}
    </>
  );
}
