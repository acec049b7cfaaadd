import { EDITOR_URL as EDITOR_PAGE, SITE_URL as SITE_PAGE } from '../../src/shared/settings';

/** The product's hosts and copy that the served text files share; the page shell (web/index.html) repeats them. */
export const PRODUCT_NAME = 'vantrel';
export const TAGLINE = 'architecture diagrams you can verify';
/** The hosts without a closing slash: the files append their paths to them. */
export const SITE_URL = new URL(SITE_PAGE).origin;
export const EDITOR_URL = new URL(EDITOR_PAGE).origin;
/** The sitemap address is the one setting of the crawler rules. */
export const SITEMAP_URL = `${SITE_URL}/sitemap.xml`;
