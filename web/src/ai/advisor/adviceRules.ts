import { mapKeys, mapValues, newElementId, type Document } from '@vantrel/document';
import type { AdvisorCard, ThreadMessage } from '..';
import { endSentence } from '../../shared/sentence';

const DECISION_MAX = 600;
const PROMOTED_TITLE_MAX = 90;

const given = (text: string | undefined): text is string => text !== undefined && text !== '';

/** Every failure the panel shows names the usual cause, whichever provider is set. */
export function failureMessage(err: unknown): string {
  const text = err instanceof Error && err.message !== '' ? err.message : String(err);
  return `${endSentence(text)} Is LM Studio running?`;
}

/** What a review was given, word for word as the panel's provenance line shows it. */
export function reviewInputs(doc: Document, findingCount: number): string {
  const purposes = mapValues(doc.nodes).filter((n) => given(n.notes)).length;
  const flows = mapKeys(doc.flows ?? {}).length;
  return (
    'inputs: ' +
    (given(doc.purpose) ? 'intent + ' : '') +
    `${purposes} purposes + ${flows} flow${flows === 1 ? '' : 's'} + ${findingCount} deterministic findings`
  );
}

/** True when the advisor has nothing the designer wrote to go on. */
export function lacksIntent(doc: Document): boolean {
  return !given(doc.purpose) && !mapValues(doc.nodes).some((n) => given(n.notes));
}

/** The node's advice badge: cards that concern it and were not declined. */
export function openCardCount(nodeId: string, cards: readonly AdvisorCard[]): number {
  return cards.filter((c) => c.state !== 'declined' && c.anchors.includes(nodeId)).length;
}

export const isClosed = (card: AdvisorCard) => card.state !== 'open';

const lastText = (messages: readonly ThreadMessage[], who: ThreadMessage['who']) =>
  messages.findLast((m) => m.who === who)?.text;

/** The designer's last word in the thread. */
export const constraintOf = (card: AdvisorCard) => lastText(card.messages, 'you');

/** The advisor's last word in the thread. */
export const resolutionOf = (card: AdvisorCard) => lastText(card.messages, 'ai');

/** The text of the design decision a closed card is saved as. */
export function decisionText(card: AdvisorCard): string {
  const constraint = constraintOf(card);
  const resolution = resolutionOf(card);
  const text =
    `✦ AI advice ${card.state}: ${card.title}.` +
    (constraint !== undefined ? ` Constraint: ${constraint}` : '') +
    (resolution !== undefined ? ` Resolution: ${resolution}` : ` ${card.why}`);
  return text.slice(0, DECISION_MAX);
}

/** The intent with the constraint folded in on a line of its own. */
export function purposeWithConstraint(purpose: string | undefined, constraint: string): string {
  return (given(purpose) ? `${purpose}\n` : '') + `Constraint: ${constraint}`;
}

/** A review card made from the discussion answer at `index`, or null when that entry is no answer. */
export function promotedCard(discuss: readonly ThreadMessage[], index: number): AdvisorCard | null {
  const entry = Number.isInteger(index) ? discuss[index] : undefined;
  if (entry?.who !== 'ai') return null;
  const question = index > 0 ? discuss[index - 1].text : undefined;
  return {
    id: newElementId(),
    category: 'discussion',
    title: question !== undefined ? question.slice(0, PROMOTED_TITLE_MAX) : 'From discussion',
    why: entry.text,
    anchors: entry.anchors ?? [],
    state: 'open',
    messages: [],
  };
}
