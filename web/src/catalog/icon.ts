/** One catalogue entry. Built-in icons are outline art on a 24 × 24 box; pack icons are full colour. */
export interface Icon {
  key: string;
  label: string;
  category: string;
  /** SVG markup without an outer svg element; always a bundled constant. */
  svg: string;
  syn: string[];
  /** Key of the built-in kind a pack icon acts as. */
  behavesAs?: string;
  /** Full-colour artwork, drawn unchanged. */
  full?: true;
  /** The artwork's viewBox ("0 0 24 24" when absent). */
  vb?: string;
}

export interface IconGroup {
  name: string;
  icons: Icon[];
}

/** What every cloud-pack module exports as `PACK`. */
export interface IconPack {
  id: string;
  name: string;
  icons: Icon[];
}

export function defineIcon(category: string, key: string, label: string, svg: string, syn: string[] = []): Icon {
  return { key, label, category, svg, syn };
}

/** The viewBox to draw an icon's artwork in. */
export function iconViewBox(icon: Icon): string {
  return icon.vb ?? '0 0 24 24';
}

/** A pack icon's metadata row: key, label, built-in kind and synonyms. */
export type PackIconRow = readonly [key: string, label: string, behavesAs: string, syn: readonly string[], vb?: string];

/** Builds a pack's icons from its metadata rows and its artwork (icon key → markup). */
export function definePackIcons(
  category: string,
  vb: string,
  rows: readonly PackIconRow[],
  art: Readonly<Record<string, string>>,
): Icon[] {
  return rows.map(([key, label, behavesAs, syn, ownVb]) => ({
    key,
    label,
    category,
    svg: art[key] ?? '',
    syn: [...syn],
    behavesAs,
    full: true,
    vb: ownVb ?? vb,
  }));
}
