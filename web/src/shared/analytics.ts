import { ANALYTICS_HOST, ANALYTICS_TOKEN, PRODUCT_DOMAIN } from './settings';

type Client = {
  capture(name: string, props?: Record<string, unknown>): unknown;
  identify(id: string, props?: Record<string, unknown>): unknown;
  reset(): unknown;
};

let client: Client | null = null;
let started = false;

/** Exact host or a dot-bounded sub-domain: "evilvantrel.app" is not ours. */
export function isProductHost(host: string, domain = PRODUCT_DOMAIN): boolean {
  const h = host.toLowerCase().replace(/\.$/, '');
  const d = domain.toLowerCase();
  return h === d || h.endsWith('.' + d);
}

export interface PageSource {
  getPage(): string;
  subscribe(listener: () => void): () => void;
}

/**
 * Starts the analytics client once per page load, on the product's own host only. The client module is
 * loaded on demand so that other hosts (the desktop shell included) never fetch or run it.
 */
export function initPostHog(pages?: PageSource, host = globalThis.location?.hostname ?? ''): boolean {
  if (started || !ANALYTICS_TOKEN || !isProductHost(host)) return false;
  started = true;
  void import('posthog-js')
    .then(({ default: posthog }) => {
      posthog.init(ANALYTICS_TOKEN, {
        api_host: ANALYTICS_HOST,
        capture_pageview: true,
        capture_pageleave: true,
        autocapture: true,
        persistence: 'localStorage+cookie',
        session_recording: {
          maskAllInputs: true,
          maskTextSelector: '.canvas *, .mindmap-canvas *, .rename-input, .doc-name',
        },
      });
      client = posthog as unknown as Client;
      if (pages) {
        let page = pages.getPage();
        pages.subscribe(() => {
          const next = pages.getPage();
          if (next === page) return;
          page = next;
          phCapture('$pageview', { page });
        });
      }
    })
    .catch(() => {
      started = false;
    });
  return true;
}

function safely(run: (c: Client) => unknown): void {
  if (!client) return;
  try {
    run(client);
  } catch {
    // The analytics client must never break its caller.
  }
}

export function phCapture(name: string, props?: Record<string, unknown>): void {
  safely((c) => c.capture(name, props));
}

export function phIdentify(userId: string, email?: string): void {
  safely((c) => c.identify(userId, email ? { email } : undefined));
}

export function phReset(): void {
  safely((c) => c.reset());
}
