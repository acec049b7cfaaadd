import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { startChat, type RunningChat } from '../../../stand-ins/chat/server';
import {
  DEFAULT_BYOK_URL,
  defaultLmUrl,
  getAiSettings,
  getLocalModelSettings,
  readProvider,
  saveAiSettings,
  saveLocalModelSettings,
} from './aiSettings';
import { aiChat } from './aiChat';
import { loadShellKeys, resetShellKeysForTest, saveShellKey, shellKeyProblem } from './shellKeys';
import { fakeCredentialStore, installPage, installShell, leaveShell } from './testing/testSupport';

const byok = { provider: 'byok' as const, byokUrl: ' http://x/v1// ', byokKey: ' sk-1 ', byokModel: ' m ' };

beforeEach(() => {
  installPage();
});

describe('settings in web storage', () => {
  it('stores URLs trimmed without trailing slashes, an empty local URL as the default, keys and model trimmed', async () => {
    await saveAiSettings(byok);
    await saveLocalModelSettings({ url: '  ', key: ' lm ' });
    expect(Object.fromEntries(['pellorn-ai-provider', 'pellorn-byok-url', 'pellorn-byok-key', 'pellorn-byok-model', 'pellorn-lm-url', 'pellorn-lm-key'].map((k) => [k, localStorage.getItem(k)]))).toEqual({
      'pellorn-ai-provider': 'byok',
      'pellorn-byok-url': 'http://x/v1',
      'pellorn-byok-key': 'sk-1',
      'pellorn-byok-model': 'm',
      'pellorn-lm-url': 'http://127.0.0.1:1234/v1',
      'pellorn-lm-key': 'lm',
    });
    await saveLocalModelSettings({ url: ' http://lm:1/v1/ ', key: '' });
    expect(getLocalModelSettings()).toEqual({ url: 'http://lm:1/v1', key: '' });
  });

  it('reads absent and empty values as the defaults', () => {
    localStorage.setItem('pellorn-byok-url', '');
    expect(getAiSettings()).toEqual({ provider: 'local', byokUrl: DEFAULT_BYOK_URL, byokKey: '', byokModel: '' });
    expect(getLocalModelSettings()).toEqual({ url: 'http://127.0.0.1:1234/v1', key: '' });
  });

  it.each([
    ['byok', false, 'byok'],
    ['ours', false, 'ours'],
    ['ours', true, 'local'],
    ['local', false, 'local'],
    ['OURS', false, 'local'],
    ['', false, 'local'],
  ] as const)('reads the provider %j (in the shell: %s) as %j', (stored, shell, provider) => {
    expect(readProvider(stored, shell)).toBe(provider);
  });

  it('defaults the local server to the development proxy on port 5173 only', () => {
    expect([defaultLmUrl('5173'), defaultLmUrl('4173'), defaultLmUrl('')]).toEqual(['/lm/v1', 'http://127.0.0.1:1234/v1', 'http://127.0.0.1:1234/v1']);
  });
});

describe('keys inside the desktop shell', () => {
  afterEach(() => {
    leaveShell();
    resetShellKeysForTest();
  });

  it('reads both keys once and writes a changed key through, never to web storage', async () => {
    const store = fakeCredentialStore({ 'pellorn-byok-key': 'sk-stored', 'pellorn-lm-key': 'lm-stored' });
    installShell(store.invoke);
    await loadShellKeys();
    await loadShellKeys();
    expect(store.calls.filter((c) => c.cmd === 'read_credential')).toHaveLength(2);
    expect(getAiSettings().byokKey).toBe('sk-stored');
    expect(getLocalModelSettings().key).toBe('lm-stored');

    await saveAiSettings({ ...byok, byokKey: ' sk-new ' });
    await saveLocalModelSettings({ url: '', key: 'lm-stored' });
    expect(store.stored.get('pellorn-byok-key')).toBe('sk-new');
    expect(store.calls.filter((c) => c.cmd === 'store_credential')).toHaveLength(1);
    expect(localStorage.getItem('pellorn-byok-key')).toBeNull();
    expect(localStorage.getItem('pellorn-lm-key')).toBeNull();

    // A cleared field deletes the stored key.
    await saveLocalModelSettings({ url: '', key: '' });
    expect(store.stored.has('pellorn-lm-key')).toBe(false);
  });

  it('moves a key found in web storage into the credential store, removing it only once stored', async () => {
    const store = fakeCredentialStore();
    installShell(store.invoke);
    localStorage.setItem('pellorn-byok-key', 'sk-legacy');
    await loadShellKeys();
    expect(store.stored.get('pellorn-byok-key')).toBe('sk-legacy');
    expect(localStorage.getItem('pellorn-byok-key')).toBeNull();
    expect(getAiSettings().byokKey).toBe('sk-legacy');
  });

  it('keeps a key the store refused in memory and in web storage, and reports the failure without the key', async () => {
    const store = fakeCredentialStore();
    store.state.failWrites = true;
    installShell(store.invoke);
    localStorage.setItem('pellorn-lm-key', 'lm-legacy');
    await loadShellKeys();
    expect(localStorage.getItem('pellorn-lm-key')).toBe('lm-legacy');
    expect(getLocalModelSettings().key).toBe('lm-legacy');
    expect(shellKeyProblem('pellorn-lm-key')).toMatch(/^couldn't save the key in the system credential store: .*locked/);

    const saving = saveAiSettings({ ...byok, byokKey: 'sk-typed' });
    await expect(saving).rejects.toThrow("couldn't save the key in the system credential store");
    await saving.catch((e: Error) => expect(e.message).not.toContain('sk-typed'));
    expect(getAiSettings().byokKey).toBe('sk-typed');
  });

  it('after a failed read leaves the stored key alone unless a new one is typed', async () => {
    const store = fakeCredentialStore({ 'pellorn-byok-key': 'sk-stored' });
    store.state.failReads = true;
    installShell(store.invoke);
    await loadShellKeys();
    expect(shellKeyProblem('pellorn-byok-key')).toMatch(/^couldn't read the saved key/);
    await saveAiSettings({ ...byok, byokKey: '' });
    expect(store.calls.some((c) => c.cmd === 'store_credential')).toBe(false);
    expect(store.stored.get('pellorn-byok-key')).toBe('sk-stored');
    await saveShellKey('pellorn-byok-key', 'sk-typed');
    expect(store.stored.get('pellorn-byok-key')).toBe('sk-typed');
    expect(shellKeyProblem('pellorn-byok-key')).toBeNull();
  });

  describe('a request', () => {
    let chat: RunningChat;
    beforeAll(async () => {
      chat = await startChat();
    });
    afterAll(() => chat.close());

    it('waits for the first key read before it goes out', async () => {
      const store = fakeCredentialStore({ 'pellorn-lm-key': 'lm-slow' });
      let release!: () => void;
      const gate = new Promise<void>((r) => (release = r));
      installShell(async (cmd, args) => {
        await gate;
        return store.invoke(cmd, args);
      });
      localStorage.setItem('pellorn-lm-url', chat.base);
      const pending = aiChat({ task: 'thread', messages: [{ role: 'user', content: 'hi' }] });
      void loadShellKeys();
      setTimeout(release, 30);
      expect(await pending).toBe('A scripted reply.');
      expect(chat.received.map((r) => r.authorization)).toEqual(['Bearer lm-slow', 'Bearer lm-slow']);
    });
  });
});
