import { AnchorChips } from './AnchorChips';
import { Message, SendRow, Thinking } from './threadParts';
import { useAdvisor } from './useAdvisor';

/** A free conversation about the design whose answers point at components. */
export function DiscussTab() {
  const discuss = useAdvisor((s) => s.discuss);
  const awaited = useAdvisor((s) => s.discussBusy);
  const error = useAdvisor((s) => s.error);

  return (
    <>
      <div className="adv-disclaimer">
        <span className="adv-spark">✦</span> <b>Anchored discussion.</b> Ask anything about <i>this</i> architecture — answers
        point at real components, and good ones can be promoted into review cards.
      </div>
      <SendRow
        placeholder="ask about this architecture…"
        label="Ask"
        awaited={awaited}
        onSend={(text) => void useAdvisor.getState().ask(text)}
      />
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
