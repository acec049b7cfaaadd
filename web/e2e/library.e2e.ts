import { expect, test } from 'vitest';
import { readLibrary, useSiteSuite } from './support/site';

const suite = useSiteSuite();

test('an older database is upgraded and its single "current" document opens as an ordinary one', async () => {
  const page = await suite.chrome.context.newPage();
  // A page of the origin that runs no front end seeds the database an older release left behind.
  await page.goto(suite.site.editorUrl + '/api/me');
  await page.evaluate(
    () =>
      new Promise<void>((resolve, reject) => {
        const open = indexedDB.open('pellorn', 2);
        open.onupgradeneeded = () => open.result.createObjectStore('docs');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const tx = db.transaction('docs', 'readwrite');
          tx.objectStore('docs').put(
            {
              id: 'legacy-doc',
              name: 'From the old release',
              nodes: [{ id: 'n1', type: 'server', x: 40, y: 40, label: 'legacy-node' }],
              edges: [],
              meta: { createdAt: '2023-05-01T00:00:00.000Z', modifiedAt: '2023-05-01T00:00:00.000Z' },
            },
            'current',
          );
          tx.oncomplete = () => {
            db.close();
            resolve();
          };
          tx.onerror = () => reject(tx.error);
        };
      }),
  );
  // Stop the seeding page's scripts from holding the old version open during the upgrade.
  await page.goto('about:blank');

  await page.goto(suite.site.editorUrl + '/');
  await page.getByText('legacy-node').waitFor();
  expect(await page.evaluate(() => localStorage.getItem('pellorn-last-doc'))).toBe('legacy-doc');
  expect(await readLibrary(page, 'docs', 'current')).toBeUndefined();
  expect(await readLibrary(page, 'docs', 'legacy-doc')).toMatchObject({
    doc: { id: 'legacy-doc', name: 'From the old release', docVersion: 1 },
    folderId: null,
  });
  const stores = await page.evaluate(
    () =>
      new Promise<string[]>((resolve) => {
        const open = indexedDB.open('pellorn');
        open.onsuccess = () => {
          resolve([String(open.result.version), ...Array.from(open.result.objectStoreNames)]);
          open.result.close();
        };
      }),
  );
  expect(stores).toEqual(['3', 'docs', 'folders', 'versions']);
  await page.close();
});
