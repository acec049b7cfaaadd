// Test helpers: web storage and the shell's internals object in a plain Node test, and small documents.
import { afterAll, beforeAll, beforeEach } from 'vitest';
import type { Document } from '@vantrel/document';
import { startChat, type RunningChat } from '../../../../stand-ins/chat/server';
import { SHELL_INTERNALS } from '../../shared/desktopShell';
import { saveLocalModelSettings } from '../aiSettings';

class MemoryStorage {
  private items = new Map<string, string>();
  get length() {
    return this.items.size;
  }
  key(i: number) {
    return [...this.items.keys()][i] ?? null;
  }
  getItem(k: string) {
    return this.items.get(k) ?? null;
  }
  setItem(k: string, v: string) {
    this.items.set(k, String(v));
  }
  removeItem(k: string) {
    this.items.delete(k);
  }
  clear() {
    this.items.clear();
  }
}

/** A fresh local storage and a page address with `port`. */
export function installPage(port = '4173'): Storage {
  const storage = new MemoryStorage() as unknown as Storage;
  Object.assign(globalThis, { localStorage: storage, location: { port } });
  return storage;
}

/** A fresh session storage. */
export function installSession(): Storage {
  const storage = new MemoryStorage() as unknown as Storage;
  Object.assign(globalThis, { sessionStorage: storage });
  return storage;
}

export type ShellInvoke = (cmd: string, args: Record<string, unknown>) => Promise<unknown>;

/** Makes the page look like the desktop shell's, answering commands with `invoke`. */
export function installShell(invoke: ShellInvoke): void {
  Object.assign(globalThis, { window: { [SHELL_INTERNALS]: { invoke, listen: async () => () => undefined } } });
}

export function leaveShell(): void {
  delete (globalThis as { window?: unknown }).window;
}

/** A credential store in memory, with switches to make reads or writes fail. */
export function fakeCredentialStore(initial: Record<string, string> = {}) {
  const stored = new Map(Object.entries(initial));
  const calls: Array<{ cmd: string; args: Record<string, unknown> }> = [];
  const state = { failReads: false, failWrites: false };
  const invoke: ShellInvoke = async (cmd, args) => {
    calls.push({ cmd, args });
    const name = String(args.name);
    if (cmd === 'read_credential') {
      if (state.failReads) throw new Error('credential store: cannot read: the keyring is locked');
      return stored.get(name) ?? null;
    }
    if (cmd === 'store_credential') {
      if (state.failWrites) throw new Error('credential store: cannot store: the keyring is locked');
      const text = String(args.text);
      if (text === '') stored.delete(name);
      else stored.set(name, text);
      return null;
    }
    throw new Error(`unknown command ${cmd}`);
  };
  return { stored, calls, state, invoke };
}

export function briefDoc(parts: Partial<Document> = {}): Document {
  return {
    docVersion: 1,
    id: 'doc-1',
    name: 'Checkout',
    nodes: {},
    edges: {},
    meta: { createdAt: '2020-01-01T00:00:00.000Z', modifiedAt: '2020-01-01T00:00:00.000Z' },
    ...parts,
  };
}

/**
 * One scripted chat server for the test file; before each test a fresh page whose local model is that
 * server, and a server with no scripts and no recorded requests.
 */
export function useChatServer(): { chat: RunningChat } {
  const fixture = {} as { chat: RunningChat };
  beforeAll(async () => {
    fixture.chat = await startChat();
  });
  afterAll(() => fixture.chat?.close());
  beforeEach(async () => {
    installPage();
    fixture.chat.reset();
    await saveLocalModelSettings({ url: fixture.chat.base, key: '' });
  });
  return fixture;
}
