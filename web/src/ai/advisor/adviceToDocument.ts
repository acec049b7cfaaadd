// The two ways advice changes the design, both through the document store's named actions.
import { useDoc } from '../../store/useDoc';
import type { AdvisorCard } from '..';
import { constraintOf, decisionText, purposeWithConstraint } from './adviceRules';

export const DECISION_AUTHOR = '✦ advisor thread';

/** Records the closed card as a decision on its first component and selects that component. */
export function saveAdviceAsDecision(card: AdvisorCard): void {
  const target = card.anchors[0];
  if (target === undefined) return;
  const store = useDoc.getState();
  store.addDecision('node', target, { text: decisionText(card), author: DECISION_AUTHOR });
  store.select({ kind: 'node', id: target });
}

/** Appends the designer's last thread message to the intent as one undo step. */
export function addConstraintToIntent(card: AdvisorCard): void {
  const constraint = constraintOf(card);
  if (constraint === undefined) return;
  const store = useDoc.getState();
  store.snapshot();
  store.setPurpose(purposeWithConstraint(store.doc.purpose, constraint));
}

/** A chip's click: selects the component on the canvas (nothing shows when it was deleted). */
export function selectAnchor(nodeId: string): void {
  useDoc.getState().select({ kind: 'node', id: nodeId });
}
