import { mapValues, type Document } from '@vantrel/document';
import type { IconPack } from './icon';
import { isPackRegistered, registerPack, unregisterPack } from './registry';

export interface PackInfo {
  id: string;
  /** The label of the pack's chip in the palette. */
  name: string;
}

/** The known packs, in palette order. */
export const ICON_PACKS: readonly PackInfo[] = [
  { id: 'aws', name: 'AWS' },
  { id: 'azure', name: 'Azure' },
  { id: 'gcp', name: 'Google Cloud' },
  { id: 'oci', name: 'Oracle' },
];

export const PACKS_STORAGE_KEY = 'pellorn-icon-packs';

export type PackLoader = () => Promise<{ PACK: IconPack }>;

/** What enabling a pack reaches outside the registry; swapped in tests. */
export interface PackDeps {
  loaders: Readonly<Record<string, PackLoader | undefined>>;
  storage: () => Pick<Storage, 'getItem' | 'setItem'> | undefined;
  track: (name: string, props?: Record<string, unknown>) => void;
}

/** Pack id of an icon key: the text before its first dot, unless the dot comes first. */
export function packIdOf(type: string): string | undefined {
  const dot = type.indexOf('.');
  return dot > 0 ? type.slice(0, dot) : undefined;
}

const KNOWN = new Set(ICON_PACKS.map((p) => p.id));


/** Waits for every load, then rejects with the first failure, so no pack is still arriving after it. */
async function allFinished(loads: Array<Promise<void>>): Promise<void> {
  const results = await Promise.allSettled(loads);
  const failed = results.find((r): r is PromiseRejectedResult => r.status === 'rejected');
  if (failed) throw failed.reason;
}

export function createPackControl(deps: PackDeps) {
  function enabledPacks(): string[] {
    let text: string | null = null;
    try {
      text = deps.storage()?.getItem(PACKS_STORAGE_KEY) ?? null;
    } catch {
      // Unreadable storage reads as nothing stored.
    }
    let value: unknown;
    try {
      value = JSON.parse(text ?? '[]');
    } catch {
      return [];
    }
    if (!Array.isArray(value)) return [];
    return value.filter((id): id is string => typeof id === 'string' && KNOWN.has(id));
  }

  function saveEnabledPacks(ids: readonly string[]): void {
    try {
      deps.storage()?.setItem(PACKS_STORAGE_KEY, JSON.stringify(ids));
    } catch {
      // Storage failures are silent: the pack stays on for this page.
    }
  }

  async function enablePack(id: string): Promise<void> {
    if (isPackRegistered(id)) return;
    const loader = Object.hasOwn(deps.loaders, id) ? deps.loaders[id] : undefined;
    if (!loader) throw new Error(`unknown icon pack "${id}"`);
    const mod = await loader();
    registerPack(mod.PACK);
    deps.track('pack_enabled', { vendor: id });
    const stored = enabledPacks();
    if (!stored.includes(id)) saveEnabledPacks([...stored, id]);
  }

  function disablePack(id: string): void {
    unregisterPack(id);
    saveEnabledPacks(enabledPacks().filter((p) => p !== id));
  }

  async function restorePacks(): Promise<void> {
    await allFinished(enabledPacks().map(enablePack));
  }

  async function ensurePacksFor(doc: Pick<Document, 'nodes'>): Promise<void> {
    const ids = new Set<string>();
    for (const node of mapValues(doc.nodes)) {
      const id = packIdOf(node.type);
      if (id !== undefined && KNOWN.has(id)) ids.add(id);
    }
    await allFinished([...ids].map(enablePack));
  }

  return { enabledPacks, saveEnabledPacks, enablePack, disablePack, restorePacks, ensurePacksFor };
}

export type PackControl = ReturnType<typeof createPackControl>;
