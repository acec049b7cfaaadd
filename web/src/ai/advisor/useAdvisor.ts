import { create } from 'zustand';
import { track } from '../../shared/usage';
import { staticRisks } from '../../risk';
import { useDoc } from '../../store/useDoc';
import { getAiSettings, loadAiRequests, type AdvisorCard, type ThreadMessage } from '..';
import { failureMessage, promotedCard, reviewInputs } from './adviceRules';
import { emptySnapshot, loadSnapshot, removeSnapshot, saveSnapshot, type AdvisorSnapshot } from './advisorSnapshot';

export type AdvisorTab = 'review' | 'discuss';

export interface AdvisorState extends AdvisorSnapshot {
  open: boolean;
  tab: AdvisorTab;
  busy: boolean;
  error: string | null;
  threadBusy: string | null;
  discussBusy: boolean;
  glow: string[];
  loadedFor: string | null;

  setOpen(open: boolean): void;
  setTab(tab: AdvisorTab): void;
  setGlow(ids: string[]): void;
  ensureLoaded(): void;
  runReview(): Promise<void>;
  sendReply(cardId: string, text: string): Promise<void>;
  setCardState(cardId: string, state: AdvisorCard['state']): void;
  ask(question: string): Promise<void>;
  promote(index: number): void;
  clearAdvice(): void;
}

/**
 * Requests in flight, by the document they were asked about. The busy flags in the state are this
 * document's view of them, so switching documents never shows another document's "reviewing…".
 */
const inFlight = {
  reviews: new Set<string>(),
  answers: new Set<string>(),
  /** The card whose reply the document awaits; a later reply in another card takes it over. */
  threads: new Map<string, string>(),
};

const flagsFor = (docId: string) => ({
  busy: inFlight.reviews.has(docId),
  discussBusy: inFlight.answers.has(docId),
  threadBusy: inFlight.threads.get(docId) ?? null,
});

const snapshotOf = ({ cards, reviewedAt, reviewedInputs, discuss }: AdvisorState): AdvisorSnapshot => ({
  cards,
  reviewedAt,
  reviewedInputs,
  discuss,
});

const provider = () => ({ provider: getAiSettings().provider });

const withAiMessage = (cards: AdvisorCard[], cardId: string, text: string) =>
  cards.map((c) => (c.id === cardId ? { ...c, messages: [...c.messages, { who: 'ai' as const, text }] } : c));

/** The advice of the document last loaded, the panel's open flag and tab, and the canvas glow. */
export const useAdvisor = create<AdvisorState>()((set, get) => {
  const persist = () => {
    const { loadedFor } = get();
    if (loadedFor !== null) saveSnapshot(loadedFor, snapshotOf(get()));
  };

  /** Changes the state of `docId`: in memory while it is the loaded one, else its stored entry. */
  const landIn = (docId: string, change: (s: AdvisorSnapshot) => Partial<AdvisorSnapshot>) => {
    if (get().loadedFor === docId) {
      set(change(snapshotOf(get())));
      persist();
    } else {
      const stored = loadSnapshot(docId);
      saveSnapshot(docId, { ...stored, ...change(stored) });
    }
  };

  /** Ends a request of `docId`: refreshes its flags and shows its failure, only on that document. */
  const settle = (docId: string, failure?: unknown) => {
    if (get().loadedFor !== docId) return;
    set({ ...flagsFor(docId), ...(failure !== undefined && { error: failureMessage(failure) }) });
  };

  return {
    open: false,
    tab: 'review',
    cards: [],
    reviewedAt: null,
    reviewedInputs: null,
    busy: false,
    error: null,
    threadBusy: null,
    discuss: [],
    discussBusy: false,
    glow: [],
    loadedFor: null,

    setOpen(open) {
      if (open) get().ensureLoaded();
      set({ open, glow: [] });
    },

    setTab: (tab) => set({ tab }),

    setGlow: (glow) => set({ glow }),

    ensureLoaded() {
      const id = useDoc.getState().doc.id;
      if (get().loadedFor === id) return;
      set({ ...loadSnapshot(id), ...flagsFor(id), loadedFor: id, error: null, glow: [] });
    },

    async runReview() {
      get().ensureLoaded();
      const doc = useDoc.getState().doc;
      const titles = staticRisks(doc).map((f) => f.title);
      inFlight.reviews.add(doc.id);
      set({ busy: true, error: null });
      try {
        const cards = await (await loadAiRequests()).reviewArchitecture(doc, titles);
        inFlight.reviews.delete(doc.id);
        track('ai_review', provider());
        // A review is about the diagram as it was asked; another document's state never takes it.
        if (get().loadedFor === doc.id) {
          set({ cards, reviewedAt: doc.meta.modifiedAt, reviewedInputs: reviewInputs(doc, titles.length) });
          persist();
        }
        settle(doc.id);
      } catch (err) {
        inFlight.reviews.delete(doc.id);
        settle(doc.id, err);
      }
    },

    async sendReply(cardId, text) {
      get().ensureLoaded();
      const card = get().cards.find((c) => c.id === cardId);
      if (!card || text.trim() === '') return;
      const doc = useDoc.getState().doc;
      const message: ThreadMessage = { who: 'you', text };
      set({
        cards: get().cards.map((c) => (c.id === cardId ? { ...c, messages: [...c.messages, message] } : c)),
        threadBusy: cardId,
        error: null,
      });
      inFlight.threads.set(doc.id, cardId);
      persist();
      try {
        const reply = await (await loadAiRequests()).replyInThread(doc, card, text);
        landIn(doc.id, (s) => ({ cards: withAiMessage(s.cards, cardId, reply) }));
        if (inFlight.threads.get(doc.id) === cardId) inFlight.threads.delete(doc.id);
        settle(doc.id);
      } catch (err) {
        if (inFlight.threads.get(doc.id) === cardId) inFlight.threads.delete(doc.id);
        settle(doc.id, err);
      }
    },

    setCardState(cardId, state) {
      set({ cards: get().cards.map((c) => (c.id === cardId ? { ...c, state } : c)) });
      persist();
    },

    async ask(question) {
      get().ensureLoaded();
      if (question.trim() === '') return;
      const doc = useDoc.getState().doc;
      const before = get().discuss;
      inFlight.answers.add(doc.id);
      set({ discuss: [...before, { who: 'you', text: question }], discussBusy: true, error: null });
      persist();
      try {
        const { answer, anchors } = await (await loadAiRequests()).askAdvisor(doc, before, question);
        inFlight.answers.delete(doc.id);
        track('ai_discuss', provider());
        landIn(doc.id, (s) => ({ discuss: [...s.discuss, { who: 'ai', text: answer, anchors }] }));
        settle(doc.id);
      } catch (err) {
        inFlight.answers.delete(doc.id);
        settle(doc.id, err);
      }
    },

    promote(index) {
      const card = promotedCard(get().discuss, index);
      if (!card) return;
      set({ cards: [card, ...get().cards], tab: 'review' });
      persist();
    },

    /** Forgets the loaded document's advice, in memory and in storage; requests in flight go on. */
    clearAdvice() {
      const { loadedFor } = get();
      if (loadedFor !== null) removeSnapshot(loadedFor);
      set({ ...emptySnapshot(), error: null, glow: [] });
    },
  };
});

// While the panel is open it always shows the open document's advice, so opening another document
// loads that one's state before the canvas draws its badges.
useDoc.subscribe((s, prev) => {
  if (s.doc.id !== prev.doc.id && useAdvisor.getState().open) useAdvisor.getState().ensureLoaded();
});
