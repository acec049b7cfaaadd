// Inside the desktop shell the two AI keys live in the system credential store; the page keeps them in
// memory after one read at start. What the store is known to hold is tracked apart from what is in use, so a
// failed read (a locked keyring) never turns into a save that deletes the stored key.

export const KEY_NAMES = ['pellorn-byok-key', 'pellorn-lm-key'] as const;
export type KeyName = (typeof KEY_NAMES)[number];

interface KeyEntry {
  /** The key in use this session. */
  value: string;
  /** What the credential store holds, when known. */
  stored: string | undefined;
  /** The last failure to read or store this key, shown in the settings form. */
  problem: string | null;
}

const entries = new Map<KeyName, KeyEntry>(KEY_NAMES.map((n) => [n, { value: '', stored: undefined, problem: null }]));
let loading: Promise<void> | null = null;

// The shell's command module is its own chunk, loaded only inside the shell.
async function invoke<T = unknown>(cmd: string, args: Record<string, unknown>): Promise<T> {
  const commands = await import('../app/desktop/shellCommands');
  return commands.invoke<T>(cmd, args);
}

const reason = (e: unknown) => (e instanceof Error ? e.message : String(e));

function readStorage(name: KeyName): string {
  try {
    return localStorage.getItem(name)?.trim() ?? '';
  } catch {
    return '';
  }
}

function dropStorage(name: KeyName): void {
  try {
    localStorage.removeItem(name);
  } catch {
    // Nothing to move next time either.
  }
}

async function storeKey(name: KeyName, entry: KeyEntry, value: string): Promise<void> {
  try {
    await invoke('store_credential', { name, text: value });
  } catch (e) {
    entry.problem = `couldn't save the key in the system credential store: ${reason(e)}`;
    throw new Error(entry.problem);
  }
  entry.stored = value;
  entry.problem = null;
  // Only now is the copy in web storage redundant.
  dropStorage(name);
}

async function loadKey(name: KeyName): Promise<void> {
  const entry = entries.get(name)!;
  try {
    const found = await invoke<string | null>('read_credential', { name });
    entry.stored = found ?? '';
    entry.value = entry.stored;
  } catch (e) {
    entry.problem = `couldn't read the saved key from the system credential store: ${reason(e)}`;
  }
  // A key left in web storage by the web build or an older version moves into the credential store.
  const legacy = readStorage(name);
  if (legacy === '') return;
  entry.value = legacy;
  await storeKey(name, entry, legacy).catch(() => undefined);
}

/** Reads both keys from the credential store, once per page load; later calls share the first read. */
export function loadShellKeys(): Promise<void> {
  loading ??= Promise.all(KEY_NAMES.map(loadKey)).then(() => undefined);
  return loading;
}

/** The key in use; empty before the first read has finished. */
export function shellKey(name: KeyName): string {
  return entries.get(name)!.value;
}

export function shellKeyProblem(name: KeyName): string | null {
  return entries.get(name)!.problem;
}

/**
 * Makes `value` the key in use and writes it through to the credential store. An empty value deletes the
 * stored key only when the store is known to hold one: after a failed read an empty field means "unknown",
 * not "cleared". Rejects, with the key kept in memory, when the store refuses.
 */
export async function saveShellKey(name: KeyName, value: string): Promise<void> {
  await loadShellKeys();
  const entry = entries.get(name)!;
  entry.value = value;
  if (entry.stored === value) return;
  if (entry.stored === undefined && value === '') return;
  await storeKey(name, entry, value);
}

/** Forgets everything read, so a test can start a fresh page load. */
export function resetShellKeysForTest(): void {
  loading = null;
  for (const entry of entries.values()) Object.assign(entry, { value: '', stored: undefined, problem: null });
}
