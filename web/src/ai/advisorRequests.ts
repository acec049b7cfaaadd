// The advisor's three requests. Replies are taken item by item: invalid items are dropped and a request
// fails only when nothing usable is left.
import { newElementId, type Document } from '@vantrel/document';
import type { ChatMessage } from './aiTypes';
import { aiChat } from './aiChat';
import { extractJson } from './extractJson';
import { architectureBrief } from './architectureBrief';
import { resolveAnchors } from './resolveAnchors';
import { CARD_CATEGORIES, type AdvisorCard, type ReviewCategory, type ThreadMessage } from './advisorTypes';
import { DISCUSS_PROMPT, DISCUSS_READY, REVIEW_PROMPT, THREAD_PROMPT, THREAD_READY } from './advisorPrompts';

const MAX_CARDS = 6;
const MAX_TITLE = 120;

const field = (value: unknown, key: string): unknown =>
  value !== null && typeof value === 'object' && Object.hasOwn(value, key) ? (value as Record<string, unknown>)[key] : undefined;

const isCategory = (c: unknown): c is ReviewCategory => (CARD_CATEGORIES as readonly unknown[]).includes(c);

const asMessage = (m: ThreadMessage): ChatMessage => ({ role: m.who === 'you' ? 'user' : 'assistant', content: m.text });

export function reviewRequestText(doc: Document, findingTitles: string[]): string {
  const brief = architectureBrief(doc);
  if (findingTitles.length === 0) return brief;
  return `${brief}\n\nAlready reported by the deterministic engine (do NOT repeat):\n${findingTitles.map((t) => `- ${t}`).join('\n')}`;
}

/** 1 to 6 new open cards that point at the components they concern. */
export async function reviewArchitecture(doc: Document, findingTitles: string[]): Promise<AdvisorCard[]> {
  const reply = await aiChat({
    task: 'review',
    system: REVIEW_PROMPT,
    messages: [{ role: 'user', content: reviewRequestText(doc, findingTitles) }],
  });
  const entries = field(extractJson(reply), 'cards');
  if (!Array.isArray(entries) || entries.length === 0) throw new Error('the model returned no suggestions — try again');
  const cards: AdvisorCard[] = [];
  for (const entry of entries.slice(0, MAX_CARDS)) {
    const title = field(entry, 'title');
    const why = field(entry, 'why');
    if (typeof title !== 'string' || typeof why !== 'string') continue;
    const category = field(entry, 'category');
    cards.push({
      id: newElementId(),
      category: isCategory(category) ? category : 'enhancement',
      title: title.slice(0, MAX_TITLE),
      why,
      anchors: resolveAnchors(field(entry, 'anchors'), doc),
      state: 'open',
      messages: [],
    });
  }
  if (cards.length === 0) throw new Error('no valid suggestions survived validation — try again');
  return cards;
}

export function threadMessages(doc: Document, card: AdvisorCard, message: string): ChatMessage[] {
  const opening =
    `Architecture:\n${architectureBrief(doc)}\n\nYour suggestion under discussion:\n[${card.category}] ${card.title}\n${card.why}`;
  return [
    { role: 'user', content: opening },
    { role: 'assistant', content: THREAD_READY },
    ...card.messages.map(asMessage),
    { role: 'user', content: message },
  ];
}

/** A plain-text reply under a card; `card.messages` is the thread before `message`. */
export async function replyInThread(doc: Document, card: AdvisorCard, message: string): Promise<string> {
  const reply = await aiChat({ task: 'thread', system: THREAD_PROMPT, messages: threadMessages(doc, card, message), maxTokens: 4000 });
  return reply.trim();
}

export async function askAdvisor(
  doc: Document,
  discussion: ThreadMessage[],
  question: string,
): Promise<{ answer: string; anchors: string[] }> {
  const messages: ChatMessage[] = [
    { role: 'user', content: architectureBrief(doc) },
    { role: 'assistant', content: DISCUSS_READY },
    ...discussion.map(asMessage),
    { role: 'user', content: question },
  ];
  const json = extractJson(await aiChat({ task: 'discuss', system: DISCUSS_PROMPT, messages, maxTokens: 4000 }));
  const answer = field(json, 'answer');
  if (typeof answer !== 'string' || answer.trim() === '') throw new Error('the model returned no answer — try again');
  return { answer: answer.trim(), anchors: resolveAnchors(field(json, 'anchors'), doc) };
}
