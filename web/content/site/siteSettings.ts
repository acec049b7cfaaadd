/** The product's hosts and copy that the served text files share; the page shell (web/index.html) repeats them. */
export const PRODUCT_NAME = 'vantrel';
export const TAGLINE = 'architecture diagrams you can verify';
export const SITE_URL = 'https://vantrel.dev';
export const EDITOR_URL = 'https://editor.vantrel.dev';
/** The sitemap address is the one setting of the crawler rules. */
export const SITEMAP_URL = `${SITE_URL}/sitemap.xml`;
