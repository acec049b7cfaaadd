import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, beforeEach, describe, expect, test } from 'vitest';
import { startChat, type RunningChat } from '../../stand-ins/chat/server';
import { startSite, type RunningSite } from '../../stand-ins/site/server';
import { launchChromium, type RunningBrowser } from './support/browser';
import { buildHarness } from './support/harnessBuild';

// The AI client in real Chromium against the scripted chat server on another loopback port: real CORS,
// real preflights, the keys only in the Authorization header.

const LM_KEY = 'lm-e2e-secret-7f3a';
const OWN_KEY = 'sk-e2e-secret-91c2';

let out: string;
let site: RunningSite;
let chat: RunningChat;
let chrome: RunningBrowser;
let page: Page;
const logged: string[] = [];

const doc = {
  docVersion: 1, id: 'd1', name: 'Shop',
  nodes: { api: { type: 'server', label: 'API', x: 0, y: 0 }, db: { type: 'database', label: 'Orders DB', x: 200, y: 0 } },
  edges: { e: { from: 'api', to: 'db', fromSide: 'right', toSide: 'left' } },
  meta: { createdAt: '2024-01-01T00:00:00.000Z', modifiedAt: '2024-01-01T00:00:00.000Z' },
};

async function open(origin: string): Promise<Page> {
  const p = await chrome.context.newPage();
  p.on('console', (m) => logged.push(m.text()));
  p.on('pageerror', (e) => logged.push(e.message));
  await p.goto(origin + '/');
  await p.waitForFunction(() => 'harness' in window);
  return p;
}

/** Runs `body` in the page with the harness as `h`; answers its value or the message it failed with. */
function run<T>(p: Page, body: string, arg?: unknown): Promise<T | { error: string }> {
  return p.evaluate(
    async ([body, arg]) => {
      const h = (window as any).harness;
      try {
        return await new Function('h', 'arg', `return (async () => { ${body} })()`)(h, arg);
      } catch (e) {
        return { error: (e as Error).message };
      }
    },
    [body, arg] as const,
  );
}

beforeAll(async () => {
  out = await mkdtemp(join(tmpdir(), 'vantrel-ai-'));
  await buildHarness(join(__dirname, 'ai-client.harness.tsx'), out);
  site = await startSite({ root: out });
  chat = await startChat({ origins: [site.url] });
  chrome = await launchChromium();
  page = await open(site.url);
}, 120_000);
afterAll(async () => {
  // No key ever reaches the page's console, in messages, errors or failures.
  expect(logged.filter((l) => l.includes(LM_KEY) || l.includes(OWN_KEY))).toEqual([]);
  await chrome?.close();
  await chat?.close();
  await site?.close();
  if (out) await rm(out, { recursive: true, force: true });
});
beforeEach(async () => {
  chat.reset();
  await run(page, `localStorage.clear(); await h.saveLocalModelSettings({ url: arg, key: '${LM_KEY}' });`, chat.base);
});

describe('local model from the browser', () => {
  test('a review crosses origins with a preflight that allows Authorization; the key travels only in the header', async () => {
    chat.script('You are a senior software architect reviewing', {
      content: '<think>the db is a single point</think>\n```json\n{"cards":[{"category":"gap","title":"One DB","why":"It fails alone.","anchors":["Orders DB"]}]}\n```',
    });
    const cards = await run<any[]>(page, 'return h.reviewArchitecture(arg, ["SPOF"]);', doc);
    expect(cards).toMatchObject([{ category: 'gap', title: 'One DB', anchors: ['db'], state: 'open' }]);

    const preflights = chat.received.filter((r) => r.method === 'OPTIONS');
    expect(preflights.length).toBeGreaterThan(0);
    expect(chat.received.filter((r) => r.method !== 'OPTIONS').map((r) => [r.method, r.path, r.origin, r.authorization])).toEqual([
      ['GET', '/v1/models', site.url, `Bearer ${LM_KEY}`],
      ['POST', '/v1/chat/completions', site.url, `Bearer ${LM_KEY}`],
    ]);
    expect(JSON.stringify(chat.completions())).not.toContain(LM_KEY);
  });

  test('a page of another origin gets no CORS answer and reads the unreachable text', async () => {
    const other = await open(site.url.replace('127.0.0.1', 'localhost'));
    await run(other, `await h.saveLocalModelSettings({ url: arg, key: '' });`, chat.base);
    const result = await run(other, 'return h.aiChat({ task: "discuss", messages: [{ role: "user", content: "hi" }] });');
    expect(result).toEqual({
      error: "can't reach a local model — is LM Studio/Ollama running on THIS machine (with CORS enabled)? Or open ⚙ AI settings and switch to Built-in or your own key.",
    });
    await other.close();
  });

  test('a first invalid design is repaired once; reasoning_content stands in for empty content', async () => {
    const big = { nodes: Array.from({ length: 41 }, (_, i) => ({ label: `n${i}` })) };
    chat.script('DESIGN', { content: JSON.stringify(big) }, { content: '', reasoning: '{"nodes":[{"label":"fixed"}]}' });
    const value = await run(page, 'return h.askJson(h.designSchema, "draft", "DESIGN", "draw");');
    expect(value).toEqual({ nodes: [{ label: 'fixed' }] });
    expect(chat.completions().map((c) => c.messages.length)).toEqual([2, 4]);
  });

  test('a slow reply does not hold back another request', async () => {
    chat.script('You are a senior architect in a design discussion', { content: 'slow thread reply', delayMs: 1500 });
    chat.script('You are a senior architect answering', { content: '{"answer":"quick","anchors":["api"]}' });
    const order = await run<string[]>(page, `
      const done = [];
      const card = { id: 'c', category: 'gap', title: 't', why: 'w', anchors: [], state: 'open', messages: [] };
      await Promise.all([
        h.replyInThread(arg, card, 'hm').then((t) => done.push(t)),
        h.askAdvisor(arg, [], 'q').then((a) => done.push(a.answer)),
      ]);
      return done;`, doc);
    expect(order).toEqual(['quick', 'slow thread reply']);
  });

  test('scripted failures reach the caller with their texts', async () => {
    chat.script('You analyze software architecture diagrams', { raw: '<html>gateway</html>', status: 502 });
    expect(await run(page, 'return h.draftFlows(arg);', doc)).toEqual({ error: 'LM Studio /chat/completions -> HTTP 502' });
    chat.models({ ids: ['text-EMBED-x'] });
    expect(await run(page, 'return h.draftFlows(arg);', doc)).toEqual({
      error: 'LM Studio has no chat model loaded — load one in the LM Studio app first.',
    });
  });
});

describe('own key and built-in from the browser', () => {
  test('the own-key provider gets the Bearer key and 8000 tokens; a refusal names only the status', async () => {
    await run(page, `await h.saveAiSettings({ provider: 'byok', byokUrl: arg + '/', byokKey: '${OWN_KEY}', byokModel: '' });`, chat.base);
    chat.script('', { content: ' raw ' }, { status: 401 });
    expect(await run(page, 'return h.aiChat({ task: "draft", messages: [{ role: "user", content: "x" }], maxTokens: 4000 });')).toBe(' raw ');
    expect(await run(page, 'return h.aiChat({ task: "draft", messages: [{ role: "user", content: "x" }] });')).toEqual({
      error: 'your AI provider replied HTTP 401',
    });
    const posts = chat.received.filter((r) => r.method === 'POST');
    expect(posts.map((r) => r.authorization)).toEqual([`Bearer ${OWN_KEY}`, `Bearer ${OWN_KEY}`]);
    expect(chat.completions()[0]).toEqual({ temperature: 0.2, max_tokens: 8000, messages: [{ role: 'user', content: 'x' }] });
  });

  test('the built-in service gets the system text only in `system`; 401 opens sign-in', async () => {
    await run(page, `await h.saveAiSettings({ provider: 'ours', byokUrl: '', byokKey: '', byokModel: '' });
      window.signIns = 0; h.setSignInOpener(() => { window.signIns += 1; });`);
    site.setAiChat({ status: 401, body: { error: 'not signed in' } });
    const ask = 'return h.aiChat({ task: "review", system: "SYS", messages: [{ role: "user", content: "x" }], maxTokens: 4000 });';
    expect(await run(page, ask)).toEqual({ error: 'sign in to use the built-in AI' });
    expect(await run(page, 'return window.signIns;')).toBe(1);
    site.setAiChat({ status: 200, body: { content: 'built-in says hi' } });
    expect(await run(page, ask)).toBe('built-in says hi');
    const bodies = site.received.filter((r) => r.path === '/api/ai/chat').map((r) => r.body);
    expect(bodies.at(-1)).toEqual({ task: 'review', system: 'SYS', messages: [{ role: 'user', content: 'x' }] });
    expect(chat.received).toEqual([]);
  });
});
