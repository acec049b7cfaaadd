import type { Flow } from '@vantrel/document';
import { useDoc } from '../../store/useDoc';
import { endSentence } from '../../shared/sentence';

const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;

export function draftedMessage(flows: number, warnings: number): string {
  const dropped = warnings > 0 ? ` (${plural(warnings, 'invalid step')} dropped)` : '';
  return `✓ drafted ${plural(flows, 'flow')} — review & edit them, then Verify${dropped}`;
}

/** The failure's text, then the usual cause; a text that already ends its sentence gets no second stop. */
export function draftFailedMessage(e: unknown): string {
  const text = e instanceof Error ? e.message : String(e);
  return `✗ ${endSentence(text)} Is LM Studio running with its local server enabled?`;
}

export const OTHER_DOCUMENT_MESSAGE = '✗ the drafted flows belong to a document that is no longer open — nothing was added.';

/**
 * Adds drafted flows, each its own undo step, to the document they were drafted for; false, adding
 * nothing, when another document is open by the time the reply arrives.
 */
export function addDraftedFlows(docId: string, flows: readonly Flow[]): boolean {
  if (useDoc.getState().doc.id !== docId) return false;
  for (const flow of flows) useDoc.getState().addFlow(flow);
  return true;
}
