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

describe('onPulledDoc', () => {
  it('a save made here while a pass fetches a newer cloud copy stays, and the cloud copy is kept as a version', async () => {
    await lib.saveDoc(doc('x', 'mine'));
    await new Promise((ok) => setTimeout(ok, 5));
    await other('PUT', '/api/docs/x', { doc: doc('x', 'renamed elsewhere') });
    const handed: string[] = [];
    cloud.onPulledDoc(async (pulled) => void handed.push(pulled.name));
    // The editor's autosave stores an edit right after this pass has listed the library.
    vi.stubGlobal('fetch', async (path: string, init?: RequestInit) => {
      const res = await browserFetch(path, init);
      if (path === '/api/docs/x' && !init?.method) await lib.saveDoc(doc('x', 'mine, edited'));
      return res;
    });
    await cloud.syncCloud();
    await settled();
    vi.stubGlobal('fetch', browserFetch);
    expect((await lib.getDoc('x'))?.name).toBe('mine, edited');
    expect((await lib.listVersions('x')).map((v) => [v.name, v.doc.name])).toEqual([[cloud.CLOUD_COPY_VERSION, 'renamed elsewhere']]);
    expect(handed).toEqual([]);
    expect((await other('GET', '/api/docs/x')).doc.name).toBe('mine, edited');
  });

  it('hands each pulled copy to the handler once it is stored, and the pass goes on after it', async () => {
    await other('PUT', '/api/docs/p1', { doc: doc('p1', 'one') });
    await other('PUT', '/api/docs/p2', { doc: doc('p2', 'two') });
    const seen: [string, string | undefined][] = [];
    cloud.onPulledDoc(async (pulled) => {
      seen.push([pulled.name, (await lib.getDoc(pulled.id))?.name]);
      await lib.saveDoc({ ...pulled, name: `${pulled.name}, kept here` });
    });
    await cloud.syncCloud();
    await settled();
    expect(seen.sort()).toEqual([['one', 'one'], ['two', 'two']]);
    // What the handler stored after the pull is newer than the cloud's copy: the same pass pushes it.
    expect((await other('GET', '/api/docs/p1')).doc.name).toBe('one, kept here');
  });
});
