// Deployment settings of the hosted product. Inside the desktop shell none of these hosts is ever the page's own.

/** The product site's main page; the editor host goes there instead of showing the landing page. */
export const SITE_URL = 'https://vantrel.app/';

/** The hosted editor's address. */
export const EDITOR_URL = 'https://editor.vantrel.app/';

/** The product's web domain: the analytics client runs only on this host or one of its sub-domains. */
export const PRODUCT_DOMAIN = 'vantrel.app';

/** Analytics project token and ingestion address, given at build time; without a token the client stays off. */
export const ANALYTICS_TOKEN: string = import.meta.env?.VITE_ANALYTICS_TOKEN ?? '';
export const ANALYTICS_HOST: string = import.meta.env?.VITE_ANALYTICS_HOST ?? 'https://eu.i.posthog.com';

/** The web-analytics tag script and its measurement id, given at build time; without both no tag is inserted. */
export const ANALYTICS_TAG_URL: string = import.meta.env?.VITE_ANALYTICS_TAG_URL ?? '';
export const ANALYTICS_MEASUREMENT_ID: string = import.meta.env?.VITE_ANALYTICS_MEASUREMENT_ID ?? '';
