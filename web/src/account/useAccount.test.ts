// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiJson } from './apiJson';
import { useAccount } from './useAccount';
import { useUi } from '../store/useUi';
import { usePrompt } from '../shared/prompt';

type Reply = { status: number; body: string };
let replies: Record<string, Reply>;
let sent: { path: string; body: unknown }[];

beforeEach(() => {
  sent = [];
  replies = {
    '/api/me': { status: 200, body: JSON.stringify({ user: { id: 'u1', email: 'a@b.co', verified: false }, isAdmin: true }) },
    '/api/auth/providers': { status: 200, body: JSON.stringify({ google: false, github: true }) },
  };
  vi.stubGlobal('fetch', async (path: string, init: RequestInit = {}) => {
    sent.push({ path, body: init.body === undefined ? undefined : JSON.parse(init.body as string) });
    const r = replies[path];
    if (!r) throw new TypeError('Failed to fetch');
    return new Response(r.body, { status: r.status });
  });
  useAccount.setState({ user: null, signedIn: false, serverUp: false, isAdminUser: false, authModal: null, authError: null, authBusy: false });
  useUi.getState().setPage('editor');
});
afterEach(() => vi.unstubAllGlobals());

describe('apiJson', () => {
  it.each([
    ['an error text', 409, '{"error":"taken"}', 'taken'],
    ['no error text', 500, '{}', 'HTTP 500'],
    ['an empty error text', 400, '{"error":""}', 'HTTP 400'],
  ])('rejects a non-2xx reply with %s', async (_, status, body, message) => {
    replies['/x'] = { status, body };
    await expect(apiJson('/x')).rejects.toThrow(new Error(message));
  });

  it('parses before it reads the status: a reply that is not JSON fails with the parser error', async () => {
    replies['/x'] = { status: 500, body: '<html>' };
    await expect(apiJson('/x')).rejects.toBeInstanceOf(SyntaxError);
    replies['/x'] = { status: 200, body: 'oops' };
    await expect(apiJson('/x')).rejects.toBeInstanceOf(SyntaxError);
  });

  it('sends GET without a body and POST with JSON', async () => {
    replies['/x'] = { status: 200, body: '{"ok":true}' };
    await apiJson('/x');
    await apiJson('/x', { a: 1 });
    expect(sent).toEqual([{ path: '/x', body: undefined }, { path: '/x', body: { a: 1 } }]);
  });
});

describe('useAccount', () => {
  it('refresh takes the user, the admin flag and the providers; a failed refresh only drops serverUp', async () => {
    await useAccount.getState().refresh();
    await vi.waitFor(() => expect(useAccount.getState().oauth).toEqual({ google: false, github: true }));
    expect(useAccount.getState()).toMatchObject({ signedIn: true, serverUp: true, isAdminUser: true, user: { email: 'a@b.co' } });
    delete replies['/api/me'];
    await useAccount.getState().refresh();
    expect(useAccount.getState()).toMatchObject({ signedIn: true, serverUp: false, isAdminUser: true });
  });

  it.each([
    ['blanks only', '   ', { email: 'a@b.co', password: 'pw' }],
    ['blanks around it', ' Ann ', { email: 'a@b.co', password: 'pw', name: ' Ann ' }],
  ])('sign-up with a name of %s', async (_, name, body) => {
    replies['/api/auth/signup'] = { status: 201, body: '{"ok":true}' };
    useAccount.getState().openAuth('signup');
    expect(await useAccount.getState().signup('a@b.co', 'pw', name)).toBe(true);
    expect(sent.find((s) => s.path === '/api/auth/signup')?.body).toEqual(body);
    expect(useAccount.getState()).toMatchObject({ authModal: null, authBusy: false, signedIn: true });
    expect(useUi.getState().page).toBe('home');
  });

  it.each([
    [{ status: 401, body: '{"error":"wrong email or password"}' }, 'wrong email or password'],
    [{ status: 500, body: '{}' }, 'HTTP 500'],
  ])('a refused sign-in keeps the dialog open with its message', async (reply, message) => {
    replies['/api/auth/login'] = reply;
    useAccount.getState().openAuth('signin');
    expect(await useAccount.getState().login('a@b.co', 'pw')).toBe(false);
    expect(useAccount.getState()).toMatchObject({ authModal: 'signin', authError: message, authBusy: false });
    expect(useUi.getState().page).toBe('editor');
  });

  it.each([
    ['a 200 reply', { status: 200, body: '{"ok":true}' }],
    ['a refused request', { status: 500, body: '{"error":"database busy"}' }],
    ['an unreachable server', undefined],
  ])('sign-out after %s ends the local session and the admin flag at once, without a message', async (_, reply) => {
    await useAccount.getState().refresh();
    if (reply) replies['/api/auth/logout'] = reply;
    await useAccount.getState().logout();
    expect(sent.map((s) => s.path)).toContain('/api/auth/logout');
    expect(useAccount.getState()).toMatchObject({ user: null, signedIn: false, isAdminUser: false });
    expect(useUi.getState().page).toBe('landing');
    expect(usePrompt.getState().req).toBeNull();
  });

  it('openAuth clears the error and refreshes; closeAuth closes', async () => {
    useAccount.setState({ authError: 'old' });
    useAccount.getState().openAuth('signin');
    expect(useAccount.getState()).toMatchObject({ authModal: 'signin', authError: null });
    expect(sent.map((s) => s.path)).toContain('/api/me');
    useAccount.getState().closeAuth();
    expect(useAccount.getState().authModal).toBeNull();
  });

  it('inside the desktop shell openAuth opens nothing and sends nothing', async () => {
    vi.resetModules();
    (window as unknown as Record<string, unknown>).__VANTREL_INTERNALS__ = {};
    try {
      const { useAccount: inShell } = await import('./useAccount');
      inShell.getState().openAuth('signin');
      expect(inShell.getState().authModal).toBeNull();
      expect(sent).toEqual([]);
    } finally {
      delete (window as unknown as Record<string, unknown>).__VANTREL_INTERNALS__;
    }
  });
});
