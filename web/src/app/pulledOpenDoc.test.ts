// @vitest-environment happy-dom
import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { makeDoc } from '../store/testDoc';

type Mods = {
  settle: typeof import('./pulledOpenDoc');
  lib: typeof import('../library');
  stored: typeof import('../library/localLibrary');
  doc: typeof import('../store/useDoc')['useDoc'];
  ui: typeof import('../store/useUi')['useUi'];
};
let m: Mods;

beforeEach(async () => {
  globalThis.indexedDB = new IDBFactory();
  localStorage.clear();
  vi.resetModules();
  m = {
    settle: await import('./pulledOpenDoc'),
    lib: await import('../library'),
    stored: await import('../library/localLibrary'),
    doc: (await import('../store/useDoc')).useDoc,
    ui: (await import('../store/useUi')).useUi,
  };
});

/** "pay" stored here and open; then a pass stores the other browser's renamed copy. */
async function pulledOverOpen() {
  const mine = makeDoc({ id: 'pay', name: 'Payments' });
  await m.lib.saveDoc(mine);
  m.doc.getState().replaceDoc(mine);
  m.ui.getState().addTab('pay', 'Payments');
  const pulled = makeDoc({ id: 'pay', name: 'Payments by B' });
  return {
    pulled,
    async pull() {
      await m.stored.storePulledDoc(pulled, null, '2030-01-01T00:00:00.000Z');
      await m.settle.settlePulledOpenDoc(pulled);
    },
  };
}

describe('settlePulledOpenDoc', () => {
  it('shows the pulled copy in place of an open copy without changes of its own', async () => {
    const { pulled, pull } = await pulledOverOpen();
    await pull();
    expect(m.doc.getState().doc).toBe(pulled);
    expect(m.ui.getState().tabs).toEqual([{ id: 'pay', name: 'Payments by B' }]);
    expect(await m.lib.listVersions('pay')).toEqual([]);
  });

  it('keeps an open copy with changes, stores it over the pulled one and keeps the pulled one as a version', async () => {
    const { pull } = await pulledOverOpen();
    m.doc.getState().addText(10, 10);
    const edited = m.doc.getState().doc;
    await pull();
    expect(m.doc.getState().doc).toBe(edited);
    expect((await m.lib.getDoc('pay'))?.texts).toEqual(JSON.parse(JSON.stringify(edited.texts)));
    expect((await m.lib.listVersions('pay')).map((v) => [v.name, v.doc.name])).toEqual([['cloud copy before local changes', 'Payments by B']]);
  });

  it.each([
    ['a read-only view of a document with that id', { shareView: true }],
    ['a live session carrying it', { collab: { on: true, peers: 1, status: 'live' as const } }],
  ])('leaves the editor and the pulled record alone for %s', async (_, ui) => {
    const { pull } = await pulledOverOpen();
    m.doc.getState().addText(10, 10);
    const shown = m.doc.getState().doc;
    m.ui.setState(ui);
    await pull();
    expect(m.doc.getState().doc).toBe(shown);
    expect((await m.lib.getDoc('pay'))?.name).toBe('Payments by B');
    expect(await m.lib.listVersions('pay')).toEqual([]);
  });

  it('leaves another open document alone', async () => {
    const { pull } = await pulledOverOpen();
    const other = makeDoc({ id: 'other' });
    m.doc.getState().replaceDoc(other);
    await pull();
    expect(m.doc.getState().doc).toBe(other);
  });
});
