/** Where a primary button of the landing page leads. */
export type LandingTarget = 'editor-site' | 'home' | 'editor';

/**
 * On the product site's own host, with or without "www." (whichever way the setting names it), every
 * primary button leaves for the hosted editor; elsewhere a signed-in visitor goes to the library's home
 * page and anyone else into the editor.
 */
export function landingTarget(host: string, siteUrl: string, signedIn: boolean): LandingTarget {
  const site = new URL(siteUrl).hostname.toLowerCase();
  const bare = site.startsWith('www.') ? site.slice(4) : site;
  const here = host.toLowerCase();
  if (here === bare || here === `www.${bare}`) return 'editor-site';
  return signedIn ? 'home' : 'editor';
}

/** The globals the web-analytics tag works through. */
export interface TagWindow {
  dataLayer?: unknown[];
  gtag?: (...args: unknown[]) => void;
}

export const TAG_ID = 'ga-gtag';

/**
 * Inserts the web-analytics tag once per page load (only when both settings are set) and sends one page
 * view for this showing of the landing page whenever the tag's function exists.
 */
export function landingAnalytics(doc: Document, win: TagWindow, tagUrl: string, measurementId: string, today = new Date()): void {
  if (tagUrl !== '' && measurementId !== '' && !doc.getElementById(TAG_ID)) {
    const script = doc.createElement('script');
    script.id = TAG_ID;
    script.async = true;
    const src = new URL(tagUrl, doc.baseURI);
    src.searchParams.set('id', measurementId);
    script.src = src.href;
    doc.head.append(script);
    const layer = (win.dataLayer = win.dataLayer ?? []);
    win.gtag = function gtag() {
      // The tag reads the call's arguments object itself, one entry per call.
      // eslint-disable-next-line prefer-rest-params
      layer.push(arguments);
    };
    win.gtag('js', today);
    win.gtag('config', measurementId, { send_page_view: false });
  }
  win.gtag?.('event', 'page_view', { page_title: 'landing' });
}
