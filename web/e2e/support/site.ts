import type { Page } from 'playwright-core';
import { afterAll, beforeAll } from 'vitest';
import { startSite, type RunningSite, type SiteOptions } from '../../../stand-ins/site/server';
import { launchChromium, type RunningBrowser } from './browser';

export type { RunningSite };

/** The site stand-in, and its address under the hosted editor's host name (which resolves to loopback). */
export async function startEditorSite(options: SiteOptions = {}): Promise<RunningSite & { editorUrl: string }> {
  const site = await startSite(options);
  return { ...site, editorUrl: site.url.replace('127.0.0.1', 'editor.localhost') };
}

export interface SiteSuite {
  chrome: RunningBrowser;
  site: RunningSite & { editorUrl: string };
}

/** One Chromium and one site stand-in for the test file, closed after its last test. */
export function useSiteSuite(): SiteSuite {
  const suite = {} as SiteSuite;
  beforeAll(async () => {
    suite.chrome = await launchChromium();
    suite.site = await startEditorSite();
  });
  afterAll(async () => {
    await suite.chrome?.close();
    await suite.site?.close();
  });
  return suite;
}

export type EditorSite = RunningSite & { editorUrl: string };

export interface SitesSuite {
  readonly chrome: RunningBrowser;
  site(options?: SiteOptions): Promise<EditorSite>;
}

/**
 * One Chromium for the test file and a fresh site stand-in per `site()` call, each an origin (and so a
 * library) of its own; all closed after the file's last test.
 */
export function useSitesSuite(): SitesSuite {
  const closers: (() => Promise<void>)[] = [];
  const suite = {
    chrome: undefined as unknown as RunningBrowser,
    async site(options: SiteOptions = {}) {
      const s = await startEditorSite(options);
      closers.push(s.close);
      return s;
    },
  };
  beforeAll(async () => {
    suite.chrome = await launchChromium();
  });
  afterAll(async () => {
    for (const close of closers) await close();
    await suite.chrome?.close();
  });
  return suite;
}

/** The record stored under a key in one of the library's object stores, read inside the page. */
export function readLibrary(page: Page, store: 'docs' | 'versions' | 'folders', key: string): Promise<unknown> {
  return page.evaluate(
    ([store, key]) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('pellorn');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          if (!db.objectStoreNames.contains(store)) return resolve(undefined);
          const get = db.transaction(store).objectStore(store).get(key);
          get.onsuccess = () => {
            resolve(get.result);
            db.close();
          };
          get.onerror = () => reject(get.error);
        };
      }),
    [store, key] as const,
  );
}
