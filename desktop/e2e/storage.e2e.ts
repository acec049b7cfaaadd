import { expect, it } from 'vitest';
import { useDesktopSession } from './support/desktopSession';
import { launchShell } from './support/shell';

const desktop = useDesktopSession();

it('keeps local storage and IndexedDB of the app origin across restarts', async () => {
  const first = await launchShell(desktop.session);
  try {
    await first.execute(`
      localStorage.setItem('vantrel-e2e-probe', 'kept');
      await new Promise((resolve, reject) => {
        const open = indexedDB.open('vantrel-e2e', 1);
        open.onupgradeneeded = () => open.result.createObjectStore('s');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const tx = open.result.transaction('s', 'readwrite');
          tx.objectStore('s').put('kept too', 'k');
          tx.oncomplete = () => { open.result.close(); resolve(); };
          tx.onerror = () => reject(tx.error);
        };
      });`);
  } finally {
    await first.close();
  }

  const second = await launchShell(desktop.session);
  try {
    const found = await second.execute<{ local: string | null; idb: string | null }>(`
      const idb = await new Promise((resolve, reject) => {
        const open = indexedDB.open('vantrel-e2e', 1);
        open.onupgradeneeded = () => open.result.createObjectStore('s');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const get = open.result.transaction('s').objectStore('s').get('k');
          get.onsuccess = () => resolve(get.result ?? null);
          get.onerror = () => reject(get.error);
        };
      });
      return { local: localStorage.getItem('vantrel-e2e-probe'), idb };`);
    expect(found).toEqual({ local: 'kept', idb: 'kept too' });
  } finally {
    await second.close();
  }
});
