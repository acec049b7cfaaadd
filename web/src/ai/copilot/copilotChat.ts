import { z } from 'zod';
import { validEntries } from '../validEntries';
import { ApproachSchema } from './copilotSchemas';
import type { CopilotMessage } from './copilotTypes';

/** Session-storage key of the conversation: it lives as long as the browser tab. */
export const CHAT_KEY = 'vn-copilot-chat';
const KEPT_MESSAGES = 80;

const text = z.string();
const count = z.number();

/** A stored message as the panel reads it; a status line is never stored. */
const StoredMessageSchema: z.ZodType<Exclude<CopilotMessage, { kind: 'status' }>> = z.discriminatedUnion('kind', [
  z.object({ kind: z.literal('you'), text }),
  z.object({ kind: z.literal('text'), text }),
  z.object({ kind: z.literal('error'), text }),
  z.object({
    kind: z.literal('approaches'),
    requirement: text,
    approaches: z.array(ApproachSchema),
    selected: z.array(text),
    built: z.boolean(),
  }),
  z.object({
    kind: z.literal('proposal'),
    note: text,
    added: count,
    changed: count,
    removed: count,
    dropped: count,
    state: z.enum(['pending', 'kept', 'discarded']),
  }),
  z.object({ kind: z.literal('built'), tabs: z.array(z.object({ id: text, name: text })), notes: z.array(text) }),
]);

export interface CopilotChatSnapshot {
  messages: CopilotMessage[];
  history: string[];
}

function storage(): Storage | null {
  try {
    return globalThis.sessionStorage ?? null;
  } catch {
    return null;
  }
}

/**
 * The conversation stored in this tab. Storage is outside input: a message the panel could not draw is
 * dropped on its own. A proposal still pending when the page went away is shown as discarded: its buttons
 * would act on a proposal no longer held (the document keeps whatever it holds).
 */
export function loadCopilotChat(): CopilotChatSnapshot {
  try {
    const raw = storage()?.getItem(CHAT_KEY);
    if (!raw) return { messages: [], history: [] };
    const parsed = JSON.parse(raw) as Partial<CopilotChatSnapshot>;
    const messages = Array.isArray(parsed.messages) ? validEntries(StoredMessageSchema, parsed.messages) : [];
    return {
      messages: messages.map((m) => (m.kind === 'proposal' && m.state === 'pending' ? { ...m, state: 'discarded' } : m)),
      history: Array.isArray(parsed.history) ? parsed.history.filter((h): h is string => typeof h === 'string') : [],
    };
  } catch {
    return { messages: [], history: [] };
  }
}

/** Stores the conversation without its status line, the last 80 messages; failures are ignored. */
export function saveCopilotChat(snapshot: CopilotChatSnapshot): void {
  try {
    const messages = snapshot.messages.filter((m) => m.kind !== 'status').slice(-KEPT_MESSAGES);
    storage()?.setItem(CHAT_KEY, JSON.stringify({ messages, history: snapshot.history }));
  } catch {
    // Session storage is best-effort.
  }
}

export function removeCopilotChat(): void {
  try {
    storage()?.removeItem(CHAT_KEY);
  } catch {
    // Session storage is best-effort.
  }
}
