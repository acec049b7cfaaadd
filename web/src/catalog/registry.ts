import { BUILTIN_ICONS } from './builtinIcons';
import type { Icon, IconGroup, IconPack } from './icon';

// One registry for the whole page. ICONS and ICON_GROUPS keep their identity for the whole run and
// are changed in place; the change counter is what tells views to redraw.

export const ICONS: Icon[] = [...BUILTIN_ICONS];
/** Key → icon. Without a prototype, so a node type such as "constructor" finds nothing. */
export const ICON_BY_KEY: Record<string, Icon | undefined> = Object.assign(
  Object.create(null) as Record<string, Icon | undefined>,
  Object.fromEntries(ICONS.map((icon) => [icon.key, icon])),
);

/** One group per category, in first-appearance order, each in list order. */
export function groupIcons(icons: readonly Icon[]): IconGroup[] {
  const groups: IconGroup[] = [];
  const byName = new Map<string, IconGroup>();
  for (const icon of icons) {
    let group = byName.get(icon.category);
    if (!group) {
      group = { name: icon.category, icons: [] };
      byName.set(icon.category, group);
      groups.push(group);
    }
    group.icons.push(icon);
  }
  return groups;
}

export const ICON_GROUPS: IconGroup[] = groupIcons(ICONS);

let version = 0;
const listeners = new Set<() => void>();
const registeredPacks = new Set<string>();

export function iconsVersion(): number {
  return version;
}

export function subscribeIcons(listener: () => void): () => void {
  // A wrapper per subscription, so subscribing one function twice gives two independent entries.
  const entry = () => listener();
  listeners.add(entry);
  return () => {
    listeners.delete(entry);
  };
}

function changed(): void {
  ICON_GROUPS.splice(0, ICON_GROUPS.length, ...groupIcons(ICONS));
  version += 1;
  for (const listener of [...listeners]) if (listeners.has(listener)) listener();
}

export function isPackRegistered(packId: string): boolean {
  return registeredPacks.has(packId);
}

export function registerPack(pack: IconPack): void {
  if (registeredPacks.has(pack.id)) return;
  registeredPacks.add(pack.id);
  for (const icon of pack.icons) {
    if (ICON_BY_KEY[icon.key]) continue;
    ICONS.push(icon);
    ICON_BY_KEY[icon.key] = icon;
  }
  changed();
}

export function unregisterPack(packId: string): void {
  if (!registeredPacks.delete(packId)) return;
  const prefix = `${packId}.`;
  for (let i = ICONS.length - 1; i >= 0; i--) {
    const icon = ICONS[i];
    if (!icon.key.startsWith(prefix)) continue;
    ICONS.splice(i, 1);
    delete ICON_BY_KEY[icon.key];
  }
  changed();
}

/** The kind a node of this type acts as: a pack icon's built-in kind, else the type itself. */
export function genericKind(type: string): string {
  return ICON_BY_KEY[type]?.behavesAs ?? type;
}
