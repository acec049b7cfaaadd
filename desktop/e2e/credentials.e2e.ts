import { expect, it } from 'vitest';
import { useDesktopSession } from './support/desktopSession';
import { launchShell } from './support/shell';

// A private bus with an unlocked gnome-keyring: the credentials reach a real Secret Service.
const desktop = useDesktopSession({ secrets: true });

it('stores, replaces, reads back after a restart and deletes a credential from the page', async () => {
  const first = await launchShell(desktop.session);
  try {
    expect(await first.invoke('read_credential', { name: 'pellorn-byok-key' })).toEqual({ ok: true, value: null });
    expect(await first.invoke('store_credential', { name: 'pellorn-byok-key', text: 'sk-first' })).toEqual({ ok: true, value: null });
    expect(await first.invoke('store_credential', { name: 'pellorn-byok-key', text: 'sk-e2e-42' })).toEqual({ ok: true, value: null });
    expect(await first.invoke('store_credential', { name: 'pellorn-lm-key', text: 'lm-key' })).toEqual({ ok: true, value: null });
  } finally {
    await first.close();
  }

  // A new process has nothing in memory: the answer comes from the keyring.
  const second = await launchShell(desktop.session);
  try {
    expect(await second.invoke('read_credential', { name: 'pellorn-byok-key' })).toEqual({ ok: true, value: 'sk-e2e-42' });
    expect(await second.invoke('store_credential', { name: 'pellorn-byok-key', text: '' })).toEqual({ ok: true, value: null });
    expect(await second.invoke('read_credential', { name: 'pellorn-byok-key' })).toEqual({ ok: true, value: null });
    expect(await second.invoke('read_credential', { name: 'pellorn-lm-key' })).toEqual({ ok: true, value: 'lm-key' });

    const refused = await second.invoke('store_credential', { name: 'login', text: 'sk-never-stored' });
    expect(refused.ok).toBe(false);
    expect(refused.error).not.toContain('sk-never-stored');
  } finally {
    await second.close();
  }
});
