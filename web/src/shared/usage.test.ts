// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { onceKey, track, trackOnce } from './usage';
import { initPostHog, isProductHost } from './analytics';

let sent: { url: string; init: RequestInit }[];

beforeEach(() => {
  sent = [];
  sessionStorage.clear();
  vi.stubGlobal('fetch', (url: string, init: RequestInit) => {
    sent.push({ url, init });
    return Promise.resolve(new Response('{}'));
  });
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const bodies = () => sent.map((s) => JSON.parse(String(s.init.body)));

describe('track', () => {
  it('posts JSON with same-origin credentials and keep-alive, omitting meta when none is given', () => {
    track('verify_run');
    track('export', { format: 'png' });
    expect(sent.map((s) => s.url)).toEqual(['/api/track', '/api/track']);
    expect(sent[0].init).toMatchObject({
      method: 'POST',
      credentials: 'same-origin',
      keepalive: true,
      headers: { 'Content-Type': 'application/json' },
    });
    expect(bodies()).toEqual([{ name: 'verify_run' }, { name: 'export', meta: { format: 'png' } }]);
    expect('meta' in bodies()[0]).toBe(false);
  });

  it('swallows a fetch that throws or rejects', async () => {
    vi.stubGlobal('fetch', () => {
      throw new TypeError('no network');
    });
    expect(() => track('a')).not.toThrow();
    const rejected = vi.fn(() => Promise.reject(new Error('down')));
    vi.stubGlobal('fetch', rejected);
    expect(() => track('b')).not.toThrow();
    await Promise.resolve();
    expect(rejected).toHaveBeenCalledOnce();
  });
});

describe('trackOnce', () => {
  it.each([
    ['editor_opened', undefined, 'vn-evt-editor_opened'],
    ['diagram_started', 'doc-1', 'vn-evt-diagram_started-doc-1'],
  ])('keys %s / %s as %s', (name, suffix, key) => {
    expect(onceKey(name, suffix)).toBe(key);
    trackOnce(name, undefined, suffix);
    expect(sessionStorage.getItem(key)).toBe('1');
  });

  it('sends once per name and suffix in a tab session', () => {
    trackOnce('diagram_started', undefined, 'a');
    trackOnce('diagram_started', undefined, 'b');
    trackOnce('diagram_started', undefined, 'a');
    trackOnce('landing_view');
    trackOnce('landing_view');
    expect(bodies()).toEqual([{ name: 'diagram_started' }, { name: 'diagram_started' }, { name: 'landing_view' }]);
  });

  it('sends the properties of the first call for a name and suffix', () => {
    trackOnce('pack_enabled', { vendor: 'aws' }, 'aws');
    trackOnce('pack_enabled', { vendor: 'gcp' }, 'gcp');
    trackOnce('pack_enabled', { vendor: 'aws' }, 'aws');
    expect(bodies()).toEqual([
      { name: 'pack_enabled', meta: { vendor: 'aws' } },
      { name: 'pack_enabled', meta: { vendor: 'gcp' } },
    ]);
  });

  it('sends on every call when session storage cannot be used', () => {
    const denied = () => {
      throw new DOMException('denied', 'SecurityError');
    };
    vi.stubGlobal('sessionStorage', { getItem: denied, setItem: denied });
    trackOnce('editor_opened');
    trackOnce('editor_opened');
    expect(sent).toHaveLength(2);
  });
});

describe('analytics host', () => {
  it.each([
    ['vantrel.app', true],
    ['editor.vantrel.app', true],
    ['VANTREL.APP', true],
    ['evilvantrel.app', false],
    ['vantrel.app.example.com', false],
    ['127.0.0.1', false],
    ['localhost', false],
    ['', false],
  ])('%s is the product host: %s', (host, ok) => {
    expect(isProductHost(host)).toBe(ok);
  });

  it('does not start the client on another host, while usage still reaches the endpoint', () => {
    expect(initPostHog(undefined, 'localhost')).toBe(false);
    track('verify_run');
    expect(sent).toHaveLength(1);
  });
});
