import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ScriptedReply } from '../../../stand-ins/chat/server';
import { aiChat } from './aiChat';
import { DEFAULT_BYOK_URL, saveAiSettings, saveLocalModelSettings } from './aiSettings';
import type { AiSettings } from './aiTypes';
import { setSignInOpener } from './signIn';
import { useChatServer } from './testing/testSupport';

const server = useChatServer();

const ownKey = (patch: Partial<AiSettings> = {}): AiSettings => ({
  provider: 'byok',
  byokUrl: server.chat.base,
  byokKey: 'sk-test-1',
  byokModel: 'm-1',
  ...patch,
});
const ask = (maxTokens?: number) =>
  aiChat({ task: 'discuss', system: 'SYS', messages: [{ role: 'user', content: 'hi' }], ...(maxTokens && { maxTokens }) });


describe('local model', () => {
  it('asks for the models before every chat, skips embedding models and sends the request', async () => {
    server.chat.models({ ids: ['nomic-embed-text', 'text-EMBED-x', '', 'qwen-7b', 'llama'] });
    server.chat.script('SYS', { content: '  hello  ' });
    await saveLocalModelSettings({ url: server.chat.base, key: 'lm-secret' });
    expect(await ask(4000)).toBe('hello');
    expect(await ask()).toBe('hello');
    expect(server.chat.received.filter((r) => r.path === '/v1/models')).toHaveLength(2);
    const [first, second] = server.chat.completions();
    expect(first).toEqual({
      model: 'qwen-7b',
      temperature: 0.2,
      max_tokens: 4000,
      messages: [{ role: 'system', content: 'SYS' }, { role: 'user', content: 'hi' }],
    });
    expect(second.max_tokens).toBe(8000);
    expect(server.chat.received.every((r) => r.authorization === 'Bearer lm-secret')).toBe(true);
  });

  it('sends no Authorization header without a key', async () => {
    server.chat.script('SYS', { content: 'ok' });
    await ask();
    expect(server.chat.received.map((r) => r.authorization)).toEqual([null, null]);
  });

  it.each<[string, ScriptedReply, string]>([
    ['a think block before the answer', { content: '<think>\nhmm {"no": 1}\n</think>\n{"a": 1}' }, '{"a": 1}'],
    ['think tags in any case, several blocks', { content: '<THINK>a</Think>x<think>b</think> y' }, 'x y'],
    ['only a think block stays whole', { content: ' <think>only this</think> ' }, '<think>only this</think>'],
    ['an unclosed think block stays', { content: '<think>cut off' }, '<think>cut off'],
    ['empty content falls back to the reasoning', { content: '', reasoning: '  thought it through  ' }, 'thought it through'],
    [
      'the reasoning stands even when the budget ran out',
      { content: '', reasoning: ' half a thought ', finishReason: 'length' },
      'half a thought',
    ],
  ])('%s', async (_, reply, expected) => {
    server.chat.script('SYS', reply);
    expect(await ask()).toBe(expected);
  });

  it.each<[string, () => void, string]>([
    ['the model list fails', () => server.chat.models({ status: 500 }), 'LM Studio /models -> HTTP 500'],
    ['only embedding models', () => server.chat.models({ ids: ['embed-a', 'x-Embedding'] }), 'LM Studio has no chat model loaded — load one in the LM Studio app first.'],
    ['the completion fails', () => server.chat.script('SYS', { status: 503 }), 'LM Studio /chat/completions -> HTTP 503'],
    [
      'the budget runs out with nothing to show',
      () => server.chat.script('SYS', { content: ' ', reasoning: '  ', finishReason: 'length' }),
      'the model spent its whole token budget reasoning — try again, or load a non-reasoning model in LM Studio',
    ],
    ['an empty reply', () => server.chat.script('SYS', { content: '   ' }), 'empty reply from the model'],
  ])('fails when %s', async (_, arrange, message) => {
    arrange();
    await expect(ask()).rejects.toThrow(message);
  });

  it('fails with the unreachable text when nothing listens, and with the platform text on a non-JSON reply', async () => {
    await saveLocalModelSettings({ url: 'http://127.0.0.1:9/v1', key: '' });
    await expect(ask()).rejects.toThrow(
      "can't reach a local model — is LM Studio/Ollama running on THIS machine (with CORS enabled)? Or open ⚙ AI settings and switch to Built-in or your own key.",
    );
    await saveLocalModelSettings({ url: server.chat.base, key: '' });
    server.chat.script('SYS', { raw: '<html>proxy error</html>' });
    await expect(ask()).rejects.toThrow(SyntaxError);
  });
});

describe('own key', () => {
  it('always asks for 8000 tokens with the Bearer key and returns the content untouched', async () => {
    await saveAiSettings(ownKey());
    server.chat.script('SYS', { content: '  <think>kept</think> raw  ' });
    expect(await ask(4000)).toBe('  <think>kept</think> raw  ');
    const [sent] = server.chat.completions();
    expect(sent).toEqual({
      model: 'm-1',
      temperature: 0.2,
      max_tokens: 8000,
      messages: [{ role: 'system', content: 'SYS' }, { role: 'user', content: 'hi' }],
    });
    expect(server.chat.received.map((r) => `${r.method} ${r.path} ${r.authorization}`)).toEqual(['POST /v1/chat/completions Bearer sk-test-1']);
  });

  it('leaves an empty model out of the body', async () => {
    await saveAiSettings(ownKey({ byokModel: '  ' }));
    server.chat.script('SYS', { content: 'ok' });
    await ask();
    expect(Object.keys(server.chat.completions()[0])).toEqual(['temperature', 'max_tokens', 'messages']);
  });

  it.each<[string, () => Promise<unknown>, string]>([
    ['no key is set', () => saveAiSettings(ownKey({ byokKey: ' ' })), 'add your API key in AI settings (⚙) first'],
    ['nothing listens', () => saveAiSettings(ownKey({ byokUrl: 'http://127.0.0.1:9/v1' })), "couldn't reach your AI provider — check the endpoint URL in ⚙ AI settings and your network."],
    ['the provider refuses', async () => (await saveAiSettings(ownKey()), server.chat.script('SYS', { status: 401 })), 'your AI provider replied HTTP 401'],
    ['the content is empty', async () => (await saveAiSettings(ownKey()), server.chat.script('SYS', { content: '' })), 'empty reply from your AI provider'],
  ])('fails when %s, without the key in the message', async (_, arrange, message) => {
    await arrange();
    const error = await ask().catch((e: Error) => e);
    expect((error as Error).message).toBe(message);
    expect((error as Error).message).not.toContain('sk-test-1');
  });

  it('sends nothing when no key is set', async () => {
    await saveAiSettings(ownKey({ byokKey: '' }));
    await ask().catch(() => undefined);
    expect(server.chat.received).toEqual([]);
  });
});

describe('built-in', () => {
  const reply = (status: number, body: unknown, type = 'application/json') =>
    new Response(typeof body === 'string' ? body : JSON.stringify(body), { status, headers: { 'content-type': type } });
  let fetchMock: ReturnType<typeof vi.fn>;
  beforeEach(async () => {
    fetchMock = vi.fn();
    vi.stubGlobal('fetch', fetchMock);
    await saveAiSettings({ provider: 'ours', byokUrl: '', byokKey: '', byokModel: '' });
  });
  afterEach(() => vi.unstubAllGlobals());

  it('posts the task, the system text only in `system` and no token limit, same-origin', async () => {
    fetchMock.mockResolvedValue(reply(200, { content: 'done' }));
    const text = await aiChat({
      task: 'review',
      system: 'SYS',
      messages: [{ role: 'system', content: 'stray' }, { role: 'user', content: 'hi' }],
      maxTokens: 4000,
    });
    expect(text).toBe('done');
    const [url, init] = fetchMock.mock.calls[0];
    expect(url).toBe('/api/ai/chat');
    expect(init).toMatchObject({ method: 'POST', credentials: 'same-origin', headers: { 'Content-Type': 'application/json' } });
    expect(JSON.parse(init.body)).toEqual({ task: 'review', system: 'SYS', messages: [{ role: 'user', content: 'hi' }] });
  });

  it('opens sign-in on 401', async () => {
    const open = vi.fn();
    setSignInOpener(open);
    fetchMock.mockResolvedValue(reply(401, { error: 'no session' }));
    await expect(ask()).rejects.toThrow('sign in to use the built-in AI');
    expect(open).toHaveBeenCalledTimes(1);
    setSignInOpener(() => undefined);
  });

  it.each<[string, () => Promise<Response>, string, string?]>([
    ['the request cannot be sent', () => Promise.reject(new TypeError('Failed to fetch')), "can't reach the AI service — check your connection and try again"],
    ['the reply is not JSON', async () => reply(200, '<html>', 'text/html'), 'the AI service returned an unexpected response — try again in a moment'],
    ['the reply is not JSON on the development server', async () => reply(502, '<html>', 'text/html'), "the local API server isn't running — start apps/server, or test the built-in AI on the live site", '5173'],
    ['the service names its error', async () => reply(429, { error: 'daily limit reached' }), 'daily limit reached'],
    ['the service gives no error text', async () => reply(500, {}), 'AI service HTTP 500'],
    ['a success without content', async () => reply(200, { other: 1 }), 'AI service HTTP 200'],
  ])('fails when %s', async (_, answer, message, port) => {
    if (port) Object.assign(globalThis, { location: { port } });
    fetchMock.mockImplementation(answer);
    await expect(ask()).rejects.toThrow(message);
  });
});

describe('provider choice', () => {
  it('reads a stored "ours" as the local model inside the desktop shell', async () => {
    const { installShell, leaveShell, fakeCredentialStore } = await import('./testing/testSupport');
    const { resetShellKeysForTest } = await import('./shellKeys');
    localStorage.setItem('pellorn-ai-provider', 'ours');
    installShell(fakeCredentialStore().invoke);
    try {
      server.chat.script('SYS', { content: 'from the local model' });
      expect(await ask()).toBe('from the local model');
    } finally {
      leaveShell();
      resetShellKeysForTest();
    }
  });

  it('reads an empty own-key URL as the default', async () => {
    await saveAiSettings(ownKey({ byokUrl: '' }));
    expect(localStorage.getItem('pellorn-byok-url')).toBe('');
    const { getAiSettings } = await import('./aiSettings');
    expect(getAiSettings().byokUrl).toBe(DEFAULT_BYOK_URL);
  });
});
