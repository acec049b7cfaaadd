import { useDoc } from '../../store/useDoc';
import { lacksIntent } from './adviceRules';
import { AdviceCard } from './AdviceCard';
import { useAdvisor } from './useAdvisor';

function runLabel(busy: boolean, hasCards: boolean): string {
  if (busy) return '✦ reviewing… (local model, may take a minute)';
  return hasCards ? '✦ Re-run review' : '✦ Review architecture';
}

/** The review cards of the open document with their provenance. */
export function ReviewTab() {
  const cards = useAdvisor((s) => s.cards);
  const busy = useAdvisor((s) => s.busy);
  const error = useAdvisor((s) => s.error);
  const reviewedAt = useAdvisor((s) => s.reviewedAt);
  const reviewedInputs = useAdvisor((s) => s.reviewedInputs);
  const modifiedAt = useDoc((s) => s.doc.meta.modifiedAt);
  const noIntent = useDoc((s) => lacksIntent(s.doc));
  const changed = reviewedAt !== null && reviewedAt !== modifiedAt;

  return (
    <>
      <div className="adv-disclaimer">
        <span className="adv-spark">✦</span> <b>AI advice — never a verdict.</b> Proposals from your local model, separate from
        the deterministic risk findings. Accept, adapt or decline every one.
      </div>
      <button type="button" className="btn adv-run" disabled={busy} onClick={() => void useAdvisor.getState().runReview()}>
        {runLabel(busy, cards.length > 0)}
      </button>
      {noIntent && (
        <p className="hint-text">
          tip: fill in the <b>architecture intent</b> (click empty canvas) and component purposes first — the advisor can only be
          as smart as what you tell it.
        </p>
      )}
      {reviewedInputs !== null && !busy && (
        <div className="adv-prov">
          {changed && '⚠ diagram changed since this review — re-run for fresh advice · '}
          {reviewedInputs}
        </div>
      )}
      {error !== null && <p className="hint-text ai-err">✗ {error}</p>}
      {cards.map((c) => (
        <AdviceCard key={c.id} card={c} />
      ))}
    </>
  );
}
