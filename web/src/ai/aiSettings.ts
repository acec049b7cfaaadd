// The AI provider settings: one local-storage entry each, read afresh on every call. Inside the desktop
// shell the two keys come from the credential store's in-memory copy instead (shellKeys.ts).
import { inDesktopShell } from '../shared/desktopShell';
import type { AiProvider, AiSettings, LocalModelSettings } from './aiTypes';
import { saveShellKey, shellKey, type KeyName } from './shellKeys';

export const PROVIDER_KEY = 'pellorn-ai-provider';
export const BYOK_URL_KEY = 'pellorn-byok-url';
export const BYOK_KEY_KEY: KeyName = 'pellorn-byok-key';
export const BYOK_MODEL_KEY = 'pellorn-byok-model';
export const LM_URL_KEY = 'pellorn-lm-url';
export const LM_KEY_KEY: KeyName = 'pellorn-lm-key';

/** An outside provider's public OpenAI-compatible API. */
export const DEFAULT_BYOK_URL = 'https://api.groq.com/openai/v1';

/** The development server proxies "/lm" to the local model server; everywhere else the page calls it directly. */
export function defaultLmUrl(port = typeof location === 'undefined' ? '' : location.port): string {
  return port === '5173' ? '/lm/v1' : 'http://127.0.0.1:1234/v1';
}

/** Trimmed, with every trailing "/" removed. */
export function normaliseUrl(url: string): string {
  return url.trim().replace(/\/+$/, '');
}

function read(key: string): string {
  try {
    return localStorage.getItem(key) ?? '';
  } catch {
    return '';
  }
}

function write(key: string, value: string): void {
  try {
    localStorage.setItem(key, value);
  } catch {
    // Private mode or a full quota: the setting lasts only as long as the form shows it.
  }
}

/** "ours" needs the site's API, which the desktop shell never has. */
export function readProvider(stored: string, shell = inDesktopShell()): AiProvider {
  if (stored === 'byok') return 'byok';
  if (stored === 'ours' && !shell) return 'ours';
  return 'local';
}

function readKey(name: KeyName): string {
  return inDesktopShell() ? shellKey(name) : read(name);
}

function writeKey(name: KeyName, value: string): Promise<void> {
  if (inDesktopShell()) return saveShellKey(name, value);
  write(name, value);
  return Promise.resolve();
}

const listeners = new Set<() => void>();

/** Calls `listener` after every save of the provider settings; returns the unsubscribe. */
export function subscribeAiSettings(listener: () => void): () => void {
  listeners.add(listener);
  return () => void listeners.delete(listener);
}

export function getAiProvider(): AiProvider {
  return readProvider(read(PROVIDER_KEY));
}

export function getAiSettings(): AiSettings {
  return {
    provider: getAiProvider(),
    byokUrl: read(BYOK_URL_KEY) || DEFAULT_BYOK_URL,
    byokKey: readKey(BYOK_KEY_KEY),
    byokModel: read(BYOK_MODEL_KEY),
  };
}

/** Resolves once the key is stored; inside the shell it rejects when the credential store refuses it. */
export function saveAiSettings(settings: AiSettings): Promise<void> {
  write(PROVIDER_KEY, settings.provider);
  write(BYOK_URL_KEY, normaliseUrl(settings.byokUrl));
  write(BYOK_MODEL_KEY, settings.byokModel.trim());
  const stored = writeKey(BYOK_KEY_KEY, settings.byokKey.trim());
  listeners.forEach((l) => l());
  return stored;
}

export function getLocalModelSettings(): LocalModelSettings {
  return { url: read(LM_URL_KEY) || defaultLmUrl(), key: readKey(LM_KEY_KEY) };
}

export function saveLocalModelSettings(settings: LocalModelSettings): Promise<void> {
  write(LM_URL_KEY, normaliseUrl(settings.url) || defaultLmUrl());
  return writeKey(LM_KEY_KEY, settings.key.trim());
}
