// The three ways a conversation reaches a model. Each answers the reply text or rejects with a message the
// asking panel shows as it stands; keys travel only in the Authorization header.
import type { AiTask, ChatMessage, LocalModelSettings } from './aiTypes';
import { getAiSettings, getLocalModelSettings } from './aiSettings';
import { openSignIn } from './signIn';

export const LOCAL_UNREACHABLE =
  "can't reach a local model — is LM Studio/Ollama running on THIS machine (with CORS enabled)? Or open ⚙ AI settings and switch to Built-in or your own key.";
export const LOCAL_NO_MODEL = 'LM Studio has no chat model loaded — load one in the LM Studio app first.';
export const LOCAL_BUDGET_SPENT =
  'the model spent its whole token budget reasoning — try again, or load a non-reasoning model in LM Studio';
export const LOCAL_EMPTY = 'empty reply from the model';
export const OWN_KEY_MISSING = 'add your API key in AI settings (⚙) first';
export const OWN_KEY_UNREACHABLE =
  "couldn't reach your AI provider — check the endpoint URL in ⚙ AI settings and your network.";
export const OWN_KEY_EMPTY = 'empty reply from your AI provider';
export const BUILT_IN_UNREACHABLE = "can't reach the AI service — check your connection and try again";
export const BUILT_IN_NO_DEV_SERVER =
  "the local API server isn't running — start apps/server, or test the built-in AI on the live site";
export const BUILT_IN_UNEXPECTED = 'the AI service returned an unexpected response — try again in a moment';
export const BUILT_IN_SIGN_IN = 'sign in to use the built-in AI';

interface Completion {
  choices?: Array<{ message?: { content?: unknown; reasoning_content?: unknown }; finish_reason?: unknown }>;
}

export function modelHeaders(key: string): Record<string, string> {
  const headers: Record<string, string> = { 'Content-Type': 'application/json' };
  if (key !== '') headers.Authorization = `Bearer ${key}`;
  return headers;
}

/** Sends, turning only a request that never got an answer into `unreachable`. */
async function send(url: string, init: RequestInit, unreachable: string): Promise<Response> {
  try {
    return await fetch(url, init);
  } catch {
    throw new Error(unreachable);
  }
}

const isText = (v: unknown): v is string => typeof v === 'string';

/** The first model that is not an embedding model; the list is asked for before every local chat. */
export async function pickLocalModel(settings: LocalModelSettings): Promise<string> {
  const res = await send(`${settings.url}/models`, { headers: modelHeaders(settings.key) }, LOCAL_UNREACHABLE);
  if (!res.ok) throw new Error(`LM Studio /models -> HTTP ${res.status}`);
  const body = (await res.json()) as { data?: unknown } | null;
  const models = Array.isArray(body?.data) ? body.data : [];
  for (const m of models) {
    const id = (m as { id?: unknown } | null)?.id;
    if (isText(id) && id !== '' && !id.toLowerCase().includes('embed')) return id;
  }
  throw new Error(LOCAL_NO_MODEL);
}

/** Removes every reasoning block; a reply that is nothing but reasoning stays whole. */
export function stripThinking(text: string): string {
  const stripped = text.replace(/<think>[\s\S]*?<\/think>/gi, '').trim();
  return stripped === '' ? text : stripped;
}

export async function chatLocal(messages: ChatMessage[], maxTokens = 8000): Promise<string> {
  const settings = getLocalModelSettings();
  const model = await pickLocalModel(settings);
  const res = await fetch(`${settings.url}/chat/completions`, {
    method: 'POST',
    headers: modelHeaders(settings.key),
    body: JSON.stringify({ model, temperature: 0.2, max_tokens: maxTokens, messages }),
  });
  if (!res.ok) throw new Error(`LM Studio /chat/completions -> HTTP ${res.status}`);
  const choice = ((await res.json()) as Completion | null)?.choices?.[0];
  const content = choice?.message?.content;
  let text = stripThinking(isText(content) ? content.trim() : '');
  // Reasoning models may leave the content empty and answer in the reasoning field.
  if (text === '') {
    const reasoning = choice?.message?.reasoning_content;
    text = isText(reasoning) ? reasoning.trim() : '';
  }
  if (text !== '') return text;
  throw new Error(choice?.finish_reason === 'length' ? LOCAL_BUDGET_SPENT : LOCAL_EMPTY);
}

/** Always asks for 8000 tokens and returns the content as the provider sent it. */
export async function chatOwnKey(messages: ChatMessage[]): Promise<string> {
  const { byokUrl, byokKey, byokModel } = getAiSettings();
  if (byokKey === '') throw new Error(OWN_KEY_MISSING);
  const body = { ...(byokModel !== '' && { model: byokModel }), temperature: 0.2, max_tokens: 8000, messages };
  const res = await send(
    `${byokUrl}/chat/completions`,
    { method: 'POST', headers: modelHeaders(byokKey), body: JSON.stringify(body) },
    OWN_KEY_UNREACHABLE,
  );
  if (!res.ok) throw new Error(`your AI provider replied HTTP ${res.status}`);
  const content = ((await res.json()) as Completion | null)?.choices?.[0]?.message?.content;
  if (!isText(content) || content === '') throw new Error(OWN_KEY_EMPTY);
  return content;
}

/** The site's own service; the system prompt travels only in `system`. */
export async function chatBuiltIn(task: AiTask, system: string | undefined, messages: ChatMessage[]): Promise<string> {
  const body = {
    task,
    ...(system !== undefined && { system }),
    messages: messages.filter((m) => m.role !== 'system'),
  };
  const res = await send(
    '/api/ai/chat',
    { method: 'POST', credentials: 'same-origin', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) },
    BUILT_IN_UNREACHABLE,
  );
  const unexpected = location.port === '5173' ? BUILT_IN_NO_DEV_SERVER : BUILT_IN_UNEXPECTED;
  if (!(res.headers.get('content-type') ?? '').includes('json')) throw new Error(unexpected);
  let reply: { content?: unknown; error?: unknown } | null;
  try {
    reply = (await res.json()) as typeof reply;
  } catch {
    throw new Error(unexpected);
  }
  if (res.status === 401) {
    openSignIn();
    throw new Error(BUILT_IN_SIGN_IN);
  }
  const content = reply?.content;
  if (!res.ok || !isText(content) || content === '') {
    const error = reply?.error;
    throw new Error(isText(error) && error !== '' ? error : `AI service HTTP ${res.status}`);
  }
  return content;
}
