import type { NodeLinks } from '@vantrel/document';

export type LinkKind = keyof NodeLinks;

export const LINK_KINDS: ReadonlyArray<{ key: LinkKind; label: string }> = [
  { key: 'repo', label: 'repository' },
  { key: 'dashboard', label: 'dashboard' },
  { key: 'runbook', label: 'runbook' },
  { key: 'docs', label: 'docs' },
];

/** The address when it parses as an http or https URL, else null; only these are offered as links. */
export function webLink(text: string | undefined): string | null {
  if (!text) return null;
  try {
    const url = new URL(text);
    return url.protocol === 'http:' || url.protocol === 'https:' ? url.href : null;
  } catch {
    return null;
  }
}

/**
 * The links after typing `text` into the field of `key`: the text is stored trimmed, a blank one
 * removes the key, and no key left means no `links` at all.
 */
export function withLink(links: NodeLinks | undefined, key: LinkKind, text: string): NodeLinks | undefined {
  const next: NodeLinks = {};
  for (const { key: k } of LINK_KINDS) {
    const v = k === key ? text.trim() : links?.[k];
    if (v) next[k] = v;
  }
  return Object.keys(next).length ? next : undefined;
}
