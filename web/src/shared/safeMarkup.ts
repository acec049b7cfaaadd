import { loadOnce } from './loadOnce';

// Markup that the site's server sends (template and post covers, the blog preview, the cover pool) is shown
// on the product's own origin, where a script in it could act as the signed-in user: everything goes
// through DOMPurify first, with the profile of what the markup should be. DOMPurify is loaded on first need.

/** Loads DOMPurify, once; a failed load is tried again on the next call. */
export const loadSanitizer = loadOnce(() => import('dompurify').then((m) => m.default));

/** An SVG picture without scripts, event handlers or foreign objects. */
export async function cleanSvg(markup: string): Promise<string> {
  return (await loadSanitizer()).sanitize(markup, { USE_PROFILES: { svg: true, svgFilters: true } });
}

/** An HTML fragment of text-level and block markup without scripts or event handlers. */
export async function cleanHtml(markup: string): Promise<string> {
  return (await loadSanitizer()).sanitize(markup, { USE_PROFILES: { html: true } });
}
