import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Document } from '@vantrel/document';
import { startSite, type RunningSite } from '../../../../stand-ins/site/server';

type Lib = typeof import('../index');
type Cloud = typeof import('./index');
let lib: Lib;
let cloud: Cloud;
let site: RunningSite;
let cookie = '';
const realFetch = globalThis.fetch;

const doc = (id: string, name = `doc ${id}`): Document => ({
  docVersion: 1,
  id,
  name,
  nodes: {},
  edges: {},
  meta: { createdAt: '2024-01-01T00:00:00.000Z', modifiedAt: '2024-01-01T00:00:00.000Z' },
});

/** The page's fetch: same-origin paths go to the stand-in with the session cookie, as a browser's would. */
function browserFetch(path: string, init: RequestInit = {}) {
  return realFetch(site.url + path, { ...init, headers: { ...(init.headers as Record<string, string>), cookie } });
}

/** Another browser of the same user, talking to the stand-in directly. */
async function other(method: string, path: string, body?: unknown) {
  const res = await realFetch(site.url + path, { method, headers: { cookie, 'content-type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body) });
  return res.json();
}

async function signIn(s: RunningSite) {
  const res = await realFetch(s.url + '/api/auth/signup', { method: 'POST', body: JSON.stringify({ email: 'ann@example.com', password: 'long enough' }) });
  cookie = res.headers.get('set-cookie')!.split(';')[0];
}

const docRequests = () => site.received.filter((r) => r.path.startsWith('/api/docs'));
const puts = () => docRequests().filter((r) => r.method === 'PUT').map((r) => r.path);
/** Pushes are started, not awaited: wait until the stand-in has answered them. */
const settled = () => new Promise((ok) => setTimeout(ok, 150));

beforeEach(async () => {
  globalThis.indexedDB = new IDBFactory();
  vi.resetModules();
  site = await startSite({ root: __dirname });
  await signIn(site);
  vi.stubGlobal('fetch', browserFetch);
  lib = await import('../index');
  cloud = await import('./index');
  const { useAccount } = await import('../../account');
  useAccount.setState({ signedIn: true, serverUp: true });
});
afterEach(async () => {
  vi.unstubAllGlobals();
  await site.close();
});

describe('syncCloud', () => {
  it('sends nothing signed out, or signed in while the server did not answer', async () => {
    const { useAccount } = await import('../../account');
    for (const state of [{ signedIn: false, serverUp: true }, { signedIn: true, serverUp: false }]) {
      useAccount.setState(state);
      await cloud.syncCloud();
      cloud.pushDoc(doc('a'));
      cloud.pushFolders();
      cloud.deleteCloudDoc('a');
    }
    await settled();
    expect(docRequests()).toEqual([]);
  });

  it('pulls into the cloud folder, adds cloud folders, pushes local-only documents, and the next pass is quiet', async () => {
    await other('PUT', '/api/docs/remote', { doc: doc('remote', 'from elsewhere'), folderId: 'f1' });
    await other('PUT', '/api/docs/folders/all', { folders: [{ id: 'f1', name: 'Work', parentId: null }] });
    await lib.saveDoc(doc('local'));
    site.received.length = 0;

    await cloud.syncCloud();
    await settled();
    const listed = await lib.listDocs();
    expect(listed.find((d) => d.id === 'remote')).toMatchObject({ name: 'from elsewhere', folderId: 'f1' });
    expect(await lib.listFolders()).toEqual([{ id: 'f1', name: 'Work', parentId: null }]);
    // The pulled copy keeps the cloud's time, so it is not pushed back.
    expect(puts().sort()).toEqual(['/api/docs/folders/all', '/api/docs/local']);
    const cloudDocs = (await other('GET', '/api/docs/')).docs;
    expect(cloudDocs.find((d: { id: string }) => d.id === 'local')).toMatchObject({ folderId: null });

    // Pulled copies are neither fetched again nor pushed by later passes.
    site.received.length = 0;
    await cloud.syncCloud();
    await settled();
    expect(docRequests().filter((r) => r.path === '/api/docs/remote')).toEqual([]);
    expect((await other('GET', '/api/docs/')).docs.find((d: { id: string }) => d.id === 'remote').modifiedAt).toBe(
      cloudDocs.find((d: { id: string }) => d.id === 'remote').modifiedAt,
    );
  });

  it('a move made elsewhere while a pass pulls survives the pass and reaches this library on the next', async () => {
    await other('PUT', '/api/docs/folders/all', { folders: [{ id: 'f1', name: 'Work', parentId: null }] });
    await other('PUT', '/api/docs/x', { doc: doc('x'), folderId: 'f1' });
    // The other browser moves x to the top level right after this pass has fetched it.
    vi.stubGlobal('fetch', async (path: string, init?: RequestInit) => {
      const res = await browserFetch(path, init);
      if (path === '/api/docs/x' && !init?.method) await other('PUT', '/api/docs/x', { doc: doc('x'), folderId: null });
      return res;
    });
    await cloud.syncCloud();
    await settled();
    vi.stubGlobal('fetch', browserFetch);
    expect((await other('GET', '/api/docs/')).docs.find((d: { id: string }) => d.id === 'x')).toMatchObject({ folderId: null });

    await cloud.syncCloud();
    expect((await lib.listDocs()).find((d) => d.id === 'x')).toMatchObject({ folderId: null });
  });

  it('equal times neither pull nor push', async () => {
    await lib.saveDoc(doc('same'));
    const [{ savedAt }] = await lib.listDocs();
    site.setAnswer('GET /api/docs/', { status: 200, body: { docs: [{ id: 'same', modifiedAt: savedAt, folderId: null }], folders: [] } });
    site.received.length = 0;
    await cloud.syncCloud();
    await settled();
    expect(docRequests().map((r) => `${r.method} ${r.path}`)).toEqual(['GET /api/docs/', 'PUT /api/docs/folders/all']);
  });

  it('keeps a good local copy when the pulled one is invalid or names another id', async () => {
    await lib.saveDoc(doc('a', 'good local'));
    await lib.saveDoc(doc('b', 'good local b'));
    await other('PUT', '/api/docs/a', { doc: { ...doc('a'), nodes: 'broken' } });
    site.setAnswer('GET /api/docs/b', { status: 200, body: { doc: doc('elsewhere', 'wrong id') } });
    site.setAnswer('GET /api/docs/', {
      status: 200,
      body: { docs: [{ id: 'a', modifiedAt: '2999-01-01T00:00:00.000Z' }, { id: 'b', modifiedAt: '2999-01-01T00:00:00.000Z' }], folders: [] },
    });
    await cloud.syncCloud();
    expect((await lib.getDoc('a'))?.name).toBe('good local');
    expect((await lib.getDoc('b'))?.name).toBe('good local b');
    expect(await lib.getDoc('elsewhere')).toBeNull();
  });

  it.each([
    ['without docs', { folders: [{ id: 'f9', name: 'X', parentId: null }] }, false],
    ['without folders', { docs: [{ id: 'r', modifiedAt: '2999-01-01T00:00:00.000Z', folderId: 'f9' }] }, true],
  ])('a listing %s ends the pass', async (_, body, pulled) => {
    site.setAnswer('GET /api/docs/r', { status: 200, body: { doc: doc('r') } });
    site.setAnswer('GET /api/docs/', { status: 200, body });
    await lib.saveDoc(doc('mine'));
    site.received.length = 0;
    await cloud.syncCloud();
    await settled();
    expect(!!(await lib.getDoc('r'))).toBe(pulled);
    expect(await lib.listFolders()).toEqual([]);
    expect(puts()).toEqual([]);
  });

  it('survives a restart of the site between a push and a pull', async () => {
    await lib.saveDoc(doc('kept', 'survivor'));
    await cloud.syncCloud();
    await settled();
    await site.close({ keepData: true });
    site = await startSite({ root: __dirname, dataFile: site.dataFile });
    globalThis.indexedDB = new IDBFactory();
    vi.resetModules();
    lib = await import('../index');
    cloud = await import('./index');
    (await import('../../account')).useAccount.setState({ signedIn: true, serverUp: true });
    await cloud.syncCloud();
    expect((await lib.getDoc('kept'))?.name).toBe('survivor');
  });
});

describe('a pulled copy of the open document', () => {
  async function editor() {
    const { useDoc } = await import('../../store/useDoc');
    const { useUi } = await import('../../store/useUi');
    return { useDoc, useUi };
  }

  /** "pay" is stored here and open; the other browser then stores a renamed copy. */
  async function openThenRenamedElsewhere() {
    const { useDoc, useUi } = await editor();
    const mine = doc('pay', 'Payments');
    await lib.saveDoc(mine);
    useDoc.getState().replaceDoc(mine);
    useUi.getState().addTab('pay', 'Payments');
    await cloud.syncCloud();
    await other('PUT', '/api/docs/pay', { doc: doc('pay', 'Payments by B') });
    await settled();
    site.received.length = 0;
    return { useDoc, useUi, mine };
  }

  it('replaces an open copy without changes of its own, and nothing pushes it back', async () => {
    const { useDoc, useUi } = await openThenRenamedElsewhere();
    await cloud.syncCloud();
    await settled();
    expect(useDoc.getState().doc.name).toBe('Payments by B');
    expect(useUi.getState().tabs).toEqual([{ id: 'pay', name: 'Payments by B' }]);
    expect(await lib.listVersions('pay')).toEqual([]);
    expect(puts()).toEqual(['/api/docs/folders/all']);
  });

  it('keeps an open copy with changes, stores it over the pulled one, and keeps the pulled one as a version', async () => {
    const { useDoc } = await openThenRenamedElsewhere();
    useDoc.getState().addText(10, 10);
    const edited = useDoc.getState().doc;
    await cloud.syncCloud();
    await settled();
    expect(useDoc.getState().doc).toBe(edited);
    expect(await lib.getDoc('pay')).toEqual(JSON.parse(JSON.stringify(edited)));
    expect((await lib.listVersions('pay')).map((v) => [v.name, v.doc.name])).toEqual([['cloud copy before local changes', 'Payments by B']]);
    // The same pass pushes the local copy: it was stored after the cloud's.
    expect(puts()).toContain('/api/docs/pay');
    expect((await other('GET', '/api/docs/pay')).doc.texts).toBeDefined();
  });

  it.each([
    ['a read-only view of a document with that id', { shareView: true }],
    ['a live session carrying it', { collab: { on: true, peers: 1, status: 'live' as const } }],
  ])('leaves the editor alone for %s', async (_, ui) => {
    const { useDoc, useUi } = await openThenRenamedElsewhere();
    useDoc.getState().addText(10, 10);
    const shown = useDoc.getState().doc;
    useUi.setState(ui);
    await cloud.syncCloud();
    expect(useDoc.getState().doc).toBe(shown);
    expect((await lib.getDoc('pay'))?.name).toBe('Payments by B');
    expect(await lib.listVersions('pay')).toEqual([]);
  });
});
