/** Copies the stylesheet's look of a live SVG picture into a detached copy, as style attributes. */

export const INLINE_STYLE_PROPS = [
  'fill',
  'fill-opacity',
  'stroke',
  'stroke-width',
  'stroke-dasharray',
  'stroke-linecap',
  'stroke-linejoin',
  'stroke-opacity',
  'opacity',
  'font-family',
  'font-size',
  'font-weight',
  'font-style',
  'letter-spacing',
  'text-anchor',
  'dominant-baseline',
  'text-transform',
  'paint-order',
  'stop-color',
  'stop-opacity',
] as const;

/**
 * Computed paint references may come back as absolute URLs ("url("http://host/page#nodeGrad")"),
 * which point nowhere once the picture leaves the page; keep only the fragment.
 */
function localRef(value: string): string {
  return value.replace(/url\(\s*["']?[^#"')]*#([^"')]+)["']?\s*\)/g, 'url(#$1)');
}

function inlineOne(live: Element, copy: Element): void {
  const cs = getComputedStyle(live);
  let style = '';
  for (const prop of INLINE_STYLE_PROPS) {
    const v = cs.getPropertyValue(prop).trim();
    if (v === '' || v === 'normal' || v === 'auto') continue;
    style += `${prop}:${localRef(v)};`;
  }
  if (style) copy.setAttribute('style', style);
  else copy.removeAttribute('style');
  copy.removeAttribute('class');
}

/** Walks both trees in step; the copy must still have the live picture's shape. */
export function inlineComputedStyles(live: Element, copy: Element): void {
  inlineOne(live, copy);
  const a = live.children;
  const b = copy.children;
  const n = Math.min(a.length, b.length);
  for (let i = 0; i < n; i++) inlineComputedStyles(a[i], b[i]);
}
