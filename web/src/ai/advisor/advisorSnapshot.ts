import { z } from 'zod';
import { validEntries, type AdvisorCard, type ThreadMessage } from '..';

/** What is kept per document under `pellorn-advisor-<id>`. */
export interface AdvisorSnapshot {
  cards: AdvisorCard[];
  reviewedAt: string | null;
  reviewedInputs: string | null;
  discuss: ThreadMessage[];
}

export const ADVISOR_KEY_PREFIX = 'pellorn-advisor-';

export const advisorKey = (docId: string) => ADVISOR_KEY_PREFIX + docId;

export const emptySnapshot = (): AdvisorSnapshot => ({ cards: [], reviewedAt: null, reviewedInputs: null, discuss: [] });

const ids = z.array(z.string());

const ThreadMessageSchema = z.object({
  who: z.enum(['you', 'ai']),
  text: z.string(),
  anchors: ids.optional(),
});

const AdvisorCardSchema = z.object({
  id: z.string(),
  category: z.enum(['gap', 'enhancement', 'pattern', 'scenario', 'discussion']),
  title: z.string(),
  why: z.string(),
  anchors: ids,
  state: z.enum(['open', 'applied', 'declined', 'adapted']),
  messages: z.array(ThreadMessageSchema),
});

const textOrNull = (v: unknown) => (typeof v === 'string' ? v : null);

/**
 * A stored entry as state. Storage is outside input (another version, a hand edit): text that is not JSON
 * or has no list of cards reads as the empty state, and malformed cards or discussion entries are dropped
 * one by one, so one bad entry never takes the others with it.
 */
export function parseSnapshot(text: string | null): AdvisorSnapshot {
  if (text === null) return emptySnapshot();
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return emptySnapshot();
  }
  if (value === null || typeof value !== 'object' || !Array.isArray((value as { cards?: unknown }).cards)) return emptySnapshot();
  const { cards, reviewedAt, reviewedInputs, discuss } = value as Record<string, unknown>;
  return {
    cards: validEntries(AdvisorCardSchema, cards as unknown[]),
    reviewedAt: textOrNull(reviewedAt),
    reviewedInputs: textOrNull(reviewedInputs),
    discuss: Array.isArray(discuss) ? validEntries(ThreadMessageSchema, discuss) : [],
  };
}

/** The stored state of one document; unreadable storage reads as the empty state. */
export function loadSnapshot(docId: string): AdvisorSnapshot {
  try {
    return parseSnapshot(localStorage.getItem(advisorKey(docId)));
  } catch {
    return emptySnapshot();
  }
}

/** Forgets the stored state of one document; a refused storage keeps it. */
export function removeSnapshot(docId: string): void {
  try {
    localStorage.removeItem(advisorKey(docId));
  } catch {
    // Storage failures are silent.
  }
}

/** Best effort: a full or refused storage loses the write, never the state in memory. */
export function saveSnapshot(docId: string, snapshot: AdvisorSnapshot): void {
  try {
    const { cards, reviewedAt, reviewedInputs, discuss } = snapshot;
    localStorage.setItem(advisorKey(docId), JSON.stringify({ cards, reviewedAt, reviewedInputs, discuss }));
  } catch {
    // Storage failures are silent.
  }
}
