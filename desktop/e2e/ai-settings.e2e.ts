import { afterAll, beforeAll, expect, it } from 'vitest';
import { startChat, type RunningChat } from '../../stand-ins/chat/server';
import { useDesktopSession } from './support/desktopSession';
import { launchShell, quitShell } from './support/shell';
import { waitFor } from './support/processes';
import type { WebDriverSession } from './support/webdriver';

// The AI keys inside the shell: typed into the settings form, kept in the Secret Service through the
// shell's credential commands, never in web storage, and read back by a new process.
const desktop = useDesktopSession({ secrets: true });

const LM_KEY = 'lm-desktop-secret-5d81';
const LEGACY_KEY = 'sk-desktop-legacy-c4e0';

let chat: RunningChat;
beforeAll(async () => {
  chat = await startChat();
  // Every GLib debug message of the shell and its web process goes to standard error too, and is searched.
  desktop.session.env.G_MESSAGES_DEBUG = 'all';
});

/** What the shell and its web process wrote to standard error; it holds the shell's own lines, so the search is not vacuous. */
function shellStderr(...runs: WebDriverSession[]): string {
  const text = runs.map((r) => r.output()).join('\n');
  expect(text).toMatch(/^\(vantrel:\d+\)/m);
  return text;
}
afterAll(() => chat?.close());

/** Keeps what the page logs from now on, for the key search at the end. */
const RECORD_CONSOLE = `
  window.__logged = [];
  for (const level of ['log', 'info', 'warn', 'error', 'debug']) {
    const original = console[level].bind(console);
    console[level] = (...args) => { window.__logged.push(args.map(String).join(' ')); original(...args); };
  }
  window.addEventListener('error', (e) => window.__logged.push(String(e.message)));
  window.addEventListener('unhandledrejection', (e) => window.__logged.push(String(e.reason && e.reason.message || e.reason)));`;

/** Everything the page keeps in local storage and IndexedDB, as one text. */
const WEB_STORAGE = `
  const parts = [];
  for (let i = 0; i < localStorage.length; i++) parts.push(localStorage.key(i) + '=' + localStorage.getItem(localStorage.key(i)));
  for (const { name } of await indexedDB.databases()) {
    const db = await new Promise((ok, fail) => { const r = indexedDB.open(name); r.onsuccess = () => ok(r.result); r.onerror = () => fail(r.error); });
    for (const store of db.objectStoreNames) {
      const all = await new Promise((ok, fail) => { const r = db.transaction(store).objectStore(store).getAll(); r.onsuccess = () => ok(r.result); r.onerror = () => fail(r.error); });
      parts.push(name + '/' + store + '=' + JSON.stringify(all));
    }
    db.close();
  }
  return { text: parts.join('\\n'), localKeys: [...Array(localStorage.length).keys()].map((i) => localStorage.key(i)) };`;

/** A page value for waitFor: the driver answers null for undefined. */
const pageValue = async <T>(shell: WebDriverSession, script: string, ...args: unknown[]) =>
  (await shell.execute<T | null>(script, ...args)) ?? undefined;

/** Where the panels embed the form: the button that opens the panel, then the panel's settings button. */
const OPENERS = {
  copilot: ['button.cop-btn', '.cop-panel .cop-provider-btn'],
  advisor: ['button[title^="AI design advisor"]', '.adv-panel button[title="AI provider: local model / your own key / built-in"]'],
} as const;

/** Clicks `selector` once it exists. */
const clickOnce = (shell: WebDriverSession, selector: string) =>
  waitFor(selector, () => pageValue<boolean>(shell, `
    const b = document.querySelector(a[0]);
    if (!b) return undefined;
    b.click();
    return true;`, selector));

/** Opens the form from the copilot's header or the advisor's "⚙" and waits until it has read the credential store. */
async function openForm(shell: WebDriverSession, from: keyof typeof OPENERS): Promise<void> {
  const [panel, settings] = OPENERS[from];
  await clickOnce(shell, panel);
  await clickOnce(shell, settings);
  await waitFor('the settings form', () =>
    pageValue<boolean>(shell, `
      const save = [...document.querySelectorAll('.ai-cfg button')].find((x) => x.textContent === 'save');
      return save && !save.disabled ? true : undefined;`));
}

const fields = (shell: WebDriverSession) =>
  shell.execute<{ provider: string; builtInDisabled: boolean; server: string; key: string; alert: string | null }>(`
    const input = (caption) => [...document.querySelectorAll('.ai-cfg-row')].find((r) => r.querySelector('span').textContent === caption).querySelector('input');
    return {
      provider: document.querySelector('.ai-prov-on b').textContent,
      builtInDisabled: document.querySelector('input[value="ours"]').disabled,
      server: input('server').value,
      key: input('key').value,
      alert: document.querySelector('.ai-cfg-err')?.textContent ?? null,
    };`);

it('keeps a key typed in the form in the Secret Service only, and reads it back after a restart', async () => {
  const first = await launchShell(desktop.session);
  let logged: string[] = [];
  try {
    await first.execute(RECORD_CONSOLE);
    await first.execute("localStorage.setItem('pellorn-ai-provider', 'ours');");
    await openForm(first, 'copilot');
    // The stage has no settings button of its own: the panels that ask a model hold the form.
    expect(await first.execute<number>("return [...document.querySelectorAll('button')].filter((b) => b.textContent.includes('AI settings')).length;")).toBe(0);
    // A stored "ours" reads as the local model: the shell has no built-in service.
    expect(await fields(first)).toMatchObject({ provider: 'Local model', builtInDisabled: true, key: '', alert: null });

    await first.execute(`
      const input = (caption) => [...document.querySelectorAll('.ai-cfg-row')].find((r) => r.querySelector('span').textContent === caption).querySelector('input');
      const type = (el, value) => {
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, value);
        el.dispatchEvent(new Event('input', { bubbles: true }));
      };
      type(input('server'), a[0] + '/');
      type(input('key'), ' ' + a[1] + ' ');
      [...document.querySelectorAll('.ai-cfg button')].find((x) => x.textContent === 'save').click();`, chat.base, LM_KEY);
    await waitFor('the form to close', () => pageValue<boolean>(first, "return document.querySelector('.ai-cfg') ? undefined : true;"));

    expect(await first.invoke('read_credential', { name: 'pellorn-lm-key' })).toEqual({ ok: true, value: LM_KEY });
    const web = await first.execute<{ text: string; localKeys: string[] }>(WEB_STORAGE);
    expect(web.localKeys).toContain('pellorn-lm-url');
    expect(web.localKeys).not.toContain('pellorn-lm-key');
    expect(web.text).not.toContain(LM_KEY);

    // The page at vantrel://app reaches the loopback server on another port: the server's CORS answer to the
    // preflight allows the Authorization header.
    const models = await first.execute<unknown>(`
      const r = await fetch(a[0] + '/models', { headers: { Authorization: 'Bearer ' + a[1] } });
      return r.ok ? (await r.json()).data.map((m) => m.id) : r.status;`, chat.base, LM_KEY);
    expect(models).toEqual(['text-embedding-nomic', 'scripted-chat']);
    expect(chat.received.map((r) => [r.method, r.origin])).toEqual([['OPTIONS', 'vantrel://app'], ['GET', 'vantrel://app']]);
    expect(chat.received[1].authorization).toBe(`Bearer ${LM_KEY}`);
    logged = await first.execute<string[]>('return window.__logged;');
  } finally {
    await quitShell(desktop.session, first);
  }

  const second = await launchShell(desktop.session);
  try {
    await second.execute(RECORD_CONSOLE);
    await openForm(second, 'advisor');
    expect(await fields(second)).toMatchObject({ provider: 'Local model', server: chat.base, key: LM_KEY, alert: null });
    expect((await second.execute<{ text: string }>(WEB_STORAGE)).text).not.toContain(LM_KEY);
    logged = logged.concat(await second.execute<string[]>('return window.__logged;'));
  } finally {
    await second.close();
  }
  expect(logged.filter((l) => l.includes(LM_KEY))).toEqual([]);
  expect(shellStderr(first, second)).not.toContain(LM_KEY);
});

it('moves a key left in local storage into the Secret Service at start', async () => {
  const first = await launchShell(desktop.session);
  try {
    await first.execute(`localStorage.setItem('pellorn-byok-key', a[0]);`, LEGACY_KEY);
  } finally {
    await quitShell(desktop.session, first);
  }
  const second = await launchShell(desktop.session);
  try {
    await waitFor('the key to leave local storage', () =>
      pageValue<boolean>(second, "return localStorage.getItem('pellorn-byok-key') === null ? true : undefined;"));
    expect(await second.invoke('read_credential', { name: 'pellorn-byok-key' })).toEqual({ ok: true, value: LEGACY_KEY });
    expect((await second.execute<{ text: string }>(WEB_STORAGE)).text).not.toContain(LEGACY_KEY);
  } finally {
    await second.close();
  }
  expect(shellStderr(first, second)).not.toContain(LEGACY_KEY);
});
