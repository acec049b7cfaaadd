import DOMPurify from 'dompurify';

// Markup that the site's server sends (template and post covers, the blog preview, the cover pool) is shown
// on the product's own origin, where a script in it could act as the signed-in user: everything goes
// through DOMPurify first, with the profile of what the markup should be.

/** An SVG picture without scripts, event handlers or foreign objects. */
export function cleanSvg(markup: string): string {
  return DOMPurify.sanitize(markup, { USE_PROFILES: { svg: true, svgFilters: true } });
}

/** An HTML fragment of text-level and block markup without scripts or event handlers. */
export function cleanHtml(markup: string): string {
  return DOMPurify.sanitize(markup, { USE_PROFILES: { html: true } });
}
