import type { Document } from '@vantrel/document';
import type { TabEntry } from '../../store/useUi';
import type { Approach } from './copilotSchemas';

export type ProposalState = 'pending' | 'kept' | 'discarded';

export type CopilotMessage =
  | { kind: 'you'; text: string }
  | { kind: 'text'; text: string }
  | { kind: 'status'; text: string }
  | { kind: 'error'; text: string }
  | { kind: 'approaches'; requirement: string; approaches: Approach[]; selected: string[]; built: boolean }
  | { kind: 'proposal'; note: string; added: number; changed: number; removed: number; dropped: number; state: ProposalState }
  | { kind: 'built'; tabs: TabEntry[]; notes: string[] };

/** An applied AI edit that is neither kept nor discarded yet. */
export interface PendingProposal {
  /** The document the operations were computed from. */
  base: Document;
  /** The proposal, committed as the open document. */
  next: Document;
}
