import { useState } from 'react';
import { recordOf, useDoc } from '../../store/useDoc';
import type { AdvisorCard } from '..';
import { constraintOf, isClosed, resolutionOf } from './adviceRules';
import { addConstraintToIntent, saveAdviceAsDecision } from './adviceToDocument';
import { AnchorChips } from './AnchorChips';
import { Message, SendRow, Thinking } from './threadParts';
import { useAdvisor } from './useAdvisor';

function Thread({ card }: { card: AdvisorCard }) {
  const awaited = useAdvisor((s) => s.threadBusy === card.id);
  const answered = resolutionOf(card) !== undefined;
  return (
    <div className="adv-thread">
      {card.messages.map((m, i) => (
        <div key={i} className={`adv-msg adv-msg-${m.who}`}>
          <Message who={m.who} text={m.text} />
        </div>
      ))}
      {awaited && <Thinking />}
      <SendRow
        placeholder="push back, add constraints, ask why…"
        label="↩"
        awaited={awaited}
        onSend={(text) => void useAdvisor.getState().sendReply(card.id, text)}
      />
      {answered && (
        <div className="adv-actions">
          <button
            type="button"
            className="btn btn-mini"
            title="the advisor adjusted its suggestion to your constraints"
            onClick={() => useAdvisor.getState().setCardState(card.id, 'adapted')}
          >
            mark adapted ✓
          </button>
          {constraintOf(card) !== undefined && (
            <button type="button" className="btn btn-mini" title="fold this constraint into the architecture intent" onClick={() => addConstraintToIntent(card)}>
              + add constraint to intent
            </button>
          )}
        </div>
      )}
    </div>
  );
}

/** One review card with its verdicts and, while open, its reply thread. */
export function AdviceCard({ card }: { card: AdvisorCard }) {
  const [threadShown, setThreadShown] = useState(card.messages.length > 0);
  const firstAnchor = card.anchors[0];
  const anchorLabel = useDoc((s) => (firstAnchor === undefined ? undefined : (recordOf(s.doc.nodes, firstAnchor)?.label ?? firstAnchor)));
  const closed = isClosed(card);
  const verdict = (state: AdvisorCard['state']) => useAdvisor.getState().setCardState(card.id, state);
  const count = card.messages.length;

  return (
    <div
      className={`adv-card adv-card-${card.state}`}
      onPointerEnter={() => useAdvisor.getState().setGlow(card.anchors)}
      onPointerLeave={() => useAdvisor.getState().setGlow([])}
    >
      <div className="adv-head">
        <span className={`adv-cat adv-cat-${card.category}`}>{card.category}</span>
        <span className="adv-title">{card.title}</span>
        {card.state !== 'open' && <span className={`adv-state adv-state-${card.state}`}>{card.state}</span>}
      </div>
      <div className="adv-why">{card.why}</div>
      <AnchorChips ids={card.anchors} />
      {!closed && (
        <div className="adv-actions">
          <button type="button" className="btn btn-mini" onClick={() => setThreadShown((v) => !v)}>
            {'💬 ' + (count > 0 ? `thread (${count})` : 'reply')}
          </button>
          <button type="button" className="btn btn-mini" title="you changed the design because of this" onClick={() => verdict('applied')}>
            ✓ applied
          </button>
          <button type="button" className="btn btn-mini" title="not relevant — won't be raised again for this review" onClick={() => verdict('declined')}>
            dismiss
          </button>
        </div>
      )}
      {threadShown && !closed && <Thread card={card} />}
      {closed && card.state !== 'declined' && anchorLabel !== undefined && (
        <button type="button" className="btn btn-mini adv-save" onClick={() => saveAdviceAsDecision(card)}>
          {`💾 save as decision on “${anchorLabel}”`}
        </button>
      )}
    </div>
  );
}
