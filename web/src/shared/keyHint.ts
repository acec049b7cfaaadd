/**
 * Shortcut texts shown in hints and tooltips. The keyboard map takes Ctrl or ⌘ alike, but a hint names
 * the key the user's platform uses, as the native menus do: "⌘V" on a Mac, "Ctrl+V" elsewhere.
 */
export function isMacPlatform(nav: Pick<Navigator, 'platform' | 'userAgent'> | undefined = globalThis.navigator): boolean {
  if (!nav) return false;
  return /Mac|iPhone|iPad|iPod/.test(nav.platform || nav.userAgent);
}

/** The hint for the primary modifier with `key`, with Shift when asked: "⌘K" / "Ctrl+K", "⇧⌘Z" / "Ctrl+Shift+Z". */
export function modKeyHint(key: string, { shift = false, mac = isMacPlatform() }: { shift?: boolean; mac?: boolean } = {}): string {
  if (mac) return `${shift ? '⇧' : ''}⌘${key}`;
  return `Ctrl+${shift ? 'Shift+' : ''}${key}`;
}
