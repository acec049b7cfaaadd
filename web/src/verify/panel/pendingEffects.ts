import { createContext } from 'react';

/**
 * Effects typed into an add row but not added with "＋" or Enter. Leaving a card's edit mode adds them as
 * "＋" would: the rows unmount then, and what was typed would go without a word.
 */
export interface PendingEffects {
  /** Registers a row's add; answers the call that unregisters it. */
  hold(add: () => void): () => void;
  addAll(): void;
}

export function pendingEffects(): PendingEffects {
  const adds = new Set<() => void>();
  return {
    hold: (add) => {
      adds.add(add);
      return () => void adds.delete(add);
    },
    addAll: () => [...adds].forEach((add) => add()),
  };
}

export const PendingEffectsContext = createContext<PendingEffects | null>(null);
