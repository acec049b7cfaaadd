// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { SHELL_INTERNALS } from '../shared/desktopShell';
import { AiSettingsPanel } from './AiSettingsPanel';
import { resetShellKeysForTest } from './shellKeys';
import { fakeCredentialStore } from './testing/testSupport';

const shown = () => [...document.querySelectorAll('.ai-prov')].map((p) => p.textContent);
const field = (caption: string) => screen.getByText(caption).parentElement!.querySelector('input')!;
const settle = () => act(() => new Promise((r) => setTimeout(r, 0)));

beforeEach(() => localStorage.clear());
afterEach(() => {
  cleanup();
  delete (window as unknown as Record<string, unknown>)[SHELL_INTERNALS];
  resetShellKeysForTest();
});

describe('AiSettingsPanel on the web', () => {
  it('offers the three providers with their notes and edits the chosen one', async () => {
    const onClose = vi.fn();
    render(<AiSettingsPanel onClose={onClose} />);
    expect(shown()).toEqual([
      'Local modelLM Studio / Ollama on this machine. Nothing leaves your computer.',
      'My own API keyCalls go from THIS browser straight to your provider. Your key is stored here only — it never touches our servers.',
      'Built-inZero setup. Reviews run on Claude; drafts & threads on a fast model. Fair daily limits.',
    ]);
    expect(document.querySelector('.ai-prov-on')!.textContent).toMatch(/^Local model/);
    expect(field('server').placeholder).toBe('/lm/v1 (LM Studio via proxy)');
    expect(field('key')).toMatchObject({ type: 'password', placeholder: 'only if your server requires one' });

    fireEvent.click(screen.getByText('My own API key'));
    expect(document.querySelector('.ai-cfg-hint')!.textContent).toBe(
      'works with any OpenAI-compatible API: OpenAI, Groq, Together, OpenRouter, Mistral…',
    );
    expect(field('api key').type).toBe('password');
    expect(field('model').placeholder).toBe('e.g. llama-3.3-70b-versatile');
    fireEvent.change(field('api key'), { target: { value: ' sk-web ' } });
    fireEvent.change(field('base URL'), { target: { value: 'https://p.example/v1/' } });
    fireEvent.click(screen.getByText('save'));
    await settle();
    expect(onClose).toHaveBeenCalledTimes(1);
    expect([localStorage.getItem('pellorn-ai-provider'), localStorage.getItem('pellorn-byok-key'), localStorage.getItem('pellorn-byok-url')]).toEqual(['byok', 'sk-web', 'https://p.example/v1']);
  });

  it('cancel closes without saving', () => {
    const onClose = vi.fn();
    render(<AiSettingsPanel onClose={onClose} />);
    fireEvent.click(screen.getByText('Built-in'));
    fireEvent.click(screen.getByText('cancel'));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(localStorage.getItem('pellorn-ai-provider')).toBeNull();
  });
});

describe('AiSettingsPanel in the desktop shell', () => {
  const inShell = (store: ReturnType<typeof fakeCredentialStore>) =>
    Object.assign(window, { [SHELL_INTERNALS]: { invoke: store.invoke, listen: async () => () => undefined } });

  it('waits for the stored keys, shows Built-in as unavailable and keeps a refused key unsaved', async () => {
    const store = fakeCredentialStore({ 'pellorn-lm-key': 'lm-stored' });
    inShell(store);
    localStorage.setItem('pellorn-ai-provider', 'ours');
    const onClose = vi.fn();
    render(<AiSettingsPanel onClose={onClose} />);
    expect((screen.getByText('save') as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByText('reading the saved keys…')).toBeTruthy();
    await waitFor(() => expect((screen.getByText('save') as HTMLButtonElement).disabled).toBe(false));
    expect(screen.queryByText('reading the saved keys…')).toBeNull();
    expect(document.querySelector('.ai-prov-on')!.textContent).toMatch(/^Local model/);
    expect(field('key').value).toBe('lm-stored');
    const builtIn = document.querySelector<HTMLInputElement>('input[value="ours"]')!;
    expect(builtIn.disabled).toBe(true);
    expect(builtIn.closest('.ai-prov')!.textContent).toBe('Built-inNot available in the desktop app.');

    store.state.failWrites = true;
    fireEvent.change(field('key'), { target: { value: 'lm-new' } });
    fireEvent.click(screen.getByText('save'));
    await waitFor(() => expect(screen.getByRole('alert')).toBeTruthy());
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByRole('alert').textContent).toMatch(/^couldn't save the key in the system credential store/);
    expect(screen.getByRole('alert').textContent).not.toContain('lm-new');
    expect(store.stored.get('pellorn-lm-key')).toBe('lm-stored');
    expect(localStorage.getItem('pellorn-lm-key')).toBeNull();
  });

  it('shows a failed read and saves without touching the stored key', async () => {
    const store = fakeCredentialStore({ 'pellorn-byok-key': 'sk-stored' });
    store.state.failReads = true;
    inShell(store);
    const onClose = vi.fn();
    render(<AiSettingsPanel onClose={onClose} />);
    await waitFor(() => expect((screen.getByText('save') as HTMLButtonElement).disabled).toBe(false));
    expect(screen.getByRole('alert').textContent).toMatch(/^couldn't read the saved key from the system credential store/);
    fireEvent.click(screen.getByText('save'));
    await waitFor(() => expect(onClose).toHaveBeenCalledTimes(1));
    expect(store.calls.filter((c) => c.cmd === 'store_credential')).toEqual([]);
  });
});

describe('two AiSettingsPanels open at once', () => {
  it('each keeps its own choice', () => {
    render(
      <>
        <AiSettingsPanel onClose={() => undefined} />
        <AiSettingsPanel onClose={() => undefined} />
      </>,
    );
    const [first, second] = [...document.querySelectorAll('.ai-cfg')];
    fireEvent.click(within(first as HTMLElement).getByText('Built-in'));
    const checked = (form: Element) => (form.querySelector('input[name="ai-provider"]:checked') as HTMLInputElement | null)?.value;
    expect([checked(first), checked(second)]).toEqual(['ours', 'local']);
  });
});
