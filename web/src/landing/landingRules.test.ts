// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { landingAnalytics, landingTarget, TAG_ID, type TagWindow } from './landingRules';

describe('landing targets', () => {
  it.each([
    ['vantrel.app', 'https://vantrel.app/', false, 'editor-site'],
    ['vantrel.app', 'https://vantrel.app/', true, 'editor-site'],
    ['vantrel.app', 'https://www.vantrel.app/', true, 'editor-site'],
    ['www.vantrel.app', 'https://www.vantrel.app/', false, 'editor-site'],
    ['VANTREL.APP', 'https://vantrel.app/', false, 'editor-site'],
    ['evilvantrel.app', 'https://vantrel.app/', false, 'editor'],
    ['www.vantrel.app', 'https://vantrel.app/', true, 'editor-site'],
    ['app.vantrel.app', 'https://vantrel.app/', true, 'home'],
    ['127.0.0.1', 'https://vantrel.app/', true, 'home'],
    ['127.0.0.1', 'https://vantrel.app/', false, 'editor'],
  ] as const)('on %s with the site %s, signed in %s → %s', (host, site, signedIn, target) => {
    expect(landingTarget(host, site, signedIn)).toBe(target);
  });
});

describe('landing analytics', () => {
  afterEach(() => document.getElementById(TAG_ID)?.remove());
  const calls = (win: TagWindow) => (win.dataLayer ?? []).map((entry) => Array.from(entry as ArrayLike<unknown>));

  it('inserts the tag once and sends one page view per showing', () => {
    const win: TagWindow = {};
    const day = new Date('2026-01-02T00:00:00Z');
    landingAnalytics(document, win, 'https://tags.test/gtag/js', 'G-1', day);
    landingAnalytics(document, win, 'https://tags.test/gtag/js', 'G-1', day);
    const tags = document.querySelectorAll(`script#${TAG_ID}`);
    expect(tags).toHaveLength(1);
    expect((tags[0] as HTMLScriptElement).src).toBe('https://tags.test/gtag/js?id=G-1');
    expect((tags[0] as HTMLScriptElement).async).toBe(true);
    expect(calls(win)).toEqual([
      ['js', day],
      ['config', 'G-1', { send_page_view: false }],
      ['event', 'page_view', { page_title: 'landing' }],
      ['event', 'page_view', { page_title: 'landing' }],
    ]);
  });

  it('keeps a data layer that is already there', () => {
    const earlier = ['earlier'];
    const win: TagWindow = { dataLayer: earlier };
    landingAnalytics(document, win, 'https://tags.test/gtag/js', 'G-1');
    expect(win.dataLayer).toBe(earlier);
    expect(earlier).toHaveLength(4);
  });

  it.each([
    ['no tag address', '', 'G-1'],
    ['no measurement id', 'https://tags.test/gtag/js', ''],
  ])('with %s inserts nothing and sends nothing', (_, url, id) => {
    const win: TagWindow = {};
    landingAnalytics(document, win, url, id);
    expect(document.getElementById(TAG_ID)).toBeNull();
    expect(win).toEqual({});
  });
});
