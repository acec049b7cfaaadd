// The advisor's records: review requests produce them, the advisor store keeps them per document.

export const CARD_CATEGORIES = ['gap', 'enhancement', 'pattern', 'scenario'] as const;
export type ReviewCategory = (typeof CARD_CATEGORIES)[number];
export type CardCategory = ReviewCategory | 'discussion';

export interface ThreadMessage {
  who: 'you' | 'ai';
  text: string;
  /** Only on "ai" entries of the discussion. */
  anchors?: string[];
}

export interface AdvisorCard {
  id: string;
  category: CardCategory;
  title: string;
  why: string;
  /** Node ids; may name nodes deleted since. */
  anchors: string[];
  state: 'open' | 'applied' | 'declined' | 'adapted';
  messages: ThreadMessage[];
}
