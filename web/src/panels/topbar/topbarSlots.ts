import type { ComponentType } from 'react';
import { create } from 'zustand';

/**
 * Places in the top bar that other subsystems fill with their own controls: the Home button (accounts),
 * the Run/Lab switch (lab), the Copilot and Advisor buttons, and the collaboration controls. The bar
 * decides where and when a slot shows (architecture only, web only); the filling component decides what
 * it shows and does. An unfilled slot shows nothing.
 */
export type TopbarSlot = 'home' | 'lab' | 'copilot' | 'advisor' | 'collab';

const useSlots = create<Partial<Record<TopbarSlot, ComponentType>>>()(() => ({}));

/** Puts a component into a slot; a later call replaces it. */
export function fillTopbarSlot(slot: TopbarSlot, component: ComponentType): void {
  useSlots.setState({ [slot]: component });
}

export function useTopbarSlot(slot: TopbarSlot): ComponentType | undefined {
  return useSlots((s) => s[slot]);
}
