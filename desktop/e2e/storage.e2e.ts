import { afterAll, beforeAll, expect, it } from 'vitest';
import { startDisplay, type Display } from './support/display';
import { startSession, type DesktopSession } from './support/session';
import { launchShell } from './support/shell';

let display: Display;
let session: DesktopSession;

beforeAll(async () => {
  display = await startDisplay();
  session = await startSession({ display: display.name });
});

afterAll(async () => {
  await session?.stop();
  await display?.stop();
});

it('keeps local storage and IndexedDB of the app origin across restarts', async () => {
  const first = await launchShell(session);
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

  const second = await launchShell(session);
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
