import type { Document } from '@vantrel/document';
import { track } from '../shared/usage';
import { createPackControl, type PackLoader } from './packControl';
import { isPackRegistered } from './registry';

// Each pack is its own build chunk, fetched the first time the pack is enabled.
export const PACK_LOADERS: Readonly<Record<string, PackLoader>> = {
  aws: () => import('./packs/aws'),
  azure: () => import('./packs/azure'),
  gcp: () => import('./packs/gcp'),
  oci: () => import('./packs/oci'),
};

const control = createPackControl({
  loaders: PACK_LOADERS,
  storage: () => (typeof localStorage === 'undefined' ? undefined : localStorage),
  track,
});

export const { enabledPacks, saveEnabledPacks, enablePack, disablePack, restorePacks, ensurePacksFor } = control;

/** Starts loading the packs `doc` uses without waiting; a pack that fails to load stays off. */
export function startPacksFor(doc: Pick<Document, 'nodes'>): void {
  ensurePacksFor(doc).catch(() => undefined);
}

export function isPackEnabled(id: string): boolean {
  return isPackRegistered(id);
}
