import type { Document } from '@vantrel/document';
import { modKeyHint } from '../../shared/keyHint';
import type { PendingProposal } from './copilotTypes';

// A kept proposal's bubble promises that undo takes the turn back only while the undo history still
// holds the step its apply recorded: a Discard, another document or a reload each start a new history.

/** A kept proposal: the position of the message that shows it, and the step from its base to it. */
export interface KeptTurn extends PendingProposal {
  at: number;
}

/** The open document and its undo and redo lists, as the document store holds them. */
export interface DocHistory {
  doc: Document;
  past: readonly Document[];
  future: readonly Document[];
}

/** Whether undo still leads from the proposal back to its base: the step base → proposal is on the undo list. */
export function turnUndoable(turn: PendingProposal, { doc, past }: DocHistory): boolean {
  return past.some((d, i) => d === turn.base && (past[i + 1] ?? doc) === turn.next);
}

/** Whether undo or redo may still bring the step back; a turn that cannot is forgotten. */
export function turnReachable(turn: PendingProposal, { doc, past, future }: DocHistory): boolean {
  return doc === turn.base || past.includes(turn.base) || future.includes(turn.base);
}

/** The kept bubble's hint, naming the platform's undo key while it can undo the turn. */
export function keptHint(undoable: boolean, mac?: boolean): string {
  return undoable ? `✓ applied (${modKeyHint('Z', { mac })} undoes the whole turn)` : '✓ applied';
}
