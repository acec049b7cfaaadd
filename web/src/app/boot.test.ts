// @vitest-environment happy-dom
import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Document } from '@vantrel/document';

const joined: (string | undefined)[] = [];
vi.mock('../collab', () => ({ startCollab: (name?: string) => void joined.push(name) }));
vi.mock('../catalog', () => ({ startPacksFor: vi.fn(), ensurePacksFor: vi.fn(async () => undefined), restorePacks: vi.fn(async () => undefined) }));

type Answer = { status: number; body?: unknown };
let answers: Record<string, Answer>;
let requests: string[];

function doc(id: string, name = id, extra: Partial<Document> = {}): Document {
  return {
    docVersion: 1,
    id,
    name,
    nodes: { n1: { type: 'server', x: 0, y: 0, label: 'api' } },
    edges: {},
    meta: { createdAt: '2024-01-01T00:00:00.000Z', modifiedAt: '2024-01-01T00:00:00.000Z' },
    ...extra,
  };
}

async function load() {
  return {
    ...(await import('./boot')),
    ...(await import('../library')),
    ...(await import('../store/useDoc')),
    ...(await import('../store/useUi')),
    ...(await import('../shared/prompt')),
    ...(await import('./desktop/bridgeInstalls')),
  };
}

const address = () => location.pathname + location.search;


// Each test re-evaluates the modules on a fresh state; transforming them once up front keeps that cheap.
beforeAll(async () => {
  await import('./boot');
  await import('../library');
  await import('../store/useDoc');
  await import('../store/useUi');
  await import('../shared/prompt');
  await import('./desktop/bridgeInstalls');
}, 60_000);

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
  localStorage.clear();
  sessionStorage.clear();
  joined.length = 0;
  requests = [];
  answers = {};
  vi.resetModules();
  vi.stubGlobal('fetch', async (url: string) => {
    requests.push(url);
    const a = answers[url] ?? { status: 404, body: { error: 'not found' } };
    return new Response(JSON.stringify(a.body ?? {}), { status: a.status });
  });
});
afterEach(() => {
  vi.unstubAllGlobals();
  history.replaceState(null, '', '/');
});

describe('share link', () => {
  it('opens a read-only view that keeps its address and saves nothing', async () => {
    history.replaceState(null, '', '/s/abc_-1');
    answers['/api/share/abc_-1'] = { status: 200, body: { doc: doc('shared-1', 'Shared') } };
    const m = await load();
    await m.boot();
    expect(m.useDoc.getState().doc.name).toBe('Shared');
    expect(m.useUi.getState()).toMatchObject({ shareView: true, page: 'editor' });
    expect(address()).toBe('/s/abc_-1');
    m.useDoc.getState().commitDoc({ ...m.useDoc.getState().doc, name: 'edited' });
    await new Promise((r) => setTimeout(r, 700));
    expect(await m.listDocs()).toEqual([]);
  });

  it('saves a library document opened from the shared view, never the shared one', async () => {
    history.replaceState(null, '', '/s/abc_-1');
    answers['/api/share/abc_-1'] = { status: 200, body: { doc: doc('shared-1', 'Shared') } };
    const m = await load();
    const { switchToDoc } = await import('../panels/docSwitch');
    await m.saveDoc(doc('mine', 'Mine'));
    await m.boot();
    await switchToDoc('mine');
    expect(m.useUi.getState().shareView).toBe(false);
    m.useDoc.getState().commitDoc({ ...m.useDoc.getState().doc, name: 'Mine, edited' });
    await vi.waitFor(async () => expect((await m.getDoc('mine'))?.name).toBe('Mine, edited'), { timeout: 2000 });
    expect(await m.getDoc('shared-1')).toBeNull();
  });

  it.each([
    ['an error status', { status: 500 }],
    ['an invalid document', { status: 200, body: { doc: { id: 'x' } } }],
  ])('falls back to "/" and the last-opened document on %s', async (_, answer) => {
    history.replaceState(null, '', '/s/gone');
    answers['/api/share/gone'] = answer;
    const m = await load();
    await m.saveDoc(doc('mine', 'Mine'));
    m.setLastOpened('mine');
    await m.boot();
    expect(address()).toBe('/');
    expect(m.useDoc.getState().doc.id).toBe('mine');
    expect(m.useUi.getState().shareView).toBe(false);
  });
});

describe('template link', () => {
  it('ignores an upper-case slug: no request, the query stays, the default route runs', async () => {
    history.replaceState(null, '', '/?template=Checkout');
    const m = await load();
    await m.boot();
    expect(requests).toEqual([]);
    expect(address()).toBe('/?template=Checkout');
    expect(m.useDoc.getState().doc.id).toBe('sample-checkout');
  });

  it('opens a saved copy with a fresh id in a tab and reports the event', async () => {
    history.replaceState(null, '', '/?template=web-shop');
    answers['/templates/assets/web-shop.json'] = { status: 200, body: doc('template-id', 'Web shop') };
    const m = await load();
    await m.boot();
    const open = m.useDoc.getState().doc;
    expect(address()).toBe('/');
    expect(open.name).toBe('Web shop');
    expect(open.id).toMatch(/^[0-9a-f-]{36}$/);
    expect(await m.getDoc(open.id)).toEqual(open);
    expect(m.getLastOpened()).toBe(open.id);
    expect(m.useUi.getState().tabs).toEqual([{ id: open.id, name: 'Web shop' }]);
    expect(requests).toContain('/api/track');
  });

  it('falls through silently to the default route when the template is missing', async () => {
    history.replaceState(null, '', '/?template=nope');
    const m = await load();
    await m.boot();
    expect(address()).toBe('/');
    expect(m.useDoc.getState().doc.id).toBe('sample-checkout');
    expect(m.getLastOpened()).toBe('sample-checkout');
  });
});

describe('live room', () => {
  it('opens an empty shared-session document, asks for a name and joins as guest on cancel', async () => {
    history.replaceState(null, '', '/c/room-1');
    const m = await load();
    await m.boot();
    expect(address()).toBe('/');
    const open = m.useDoc.getState().doc;
    expect([open.id, open.name, Object.keys(open.nodes).length]).toEqual(['room-1', 'shared session', 0]);
    expect(m.useUi.getState().page).toBe('editor');
    await vi.waitFor(() => expect(m.usePrompt.getState().req?.title).toBe(m.ROOM_PROMPT), { timeout: 2000 });
    expect(m.usePrompt.getState().req?.placeholder).toBe(m.ROOM_PLACEHOLDER);
    m.usePrompt.getState().finish(null);
    await vi.waitFor(() => expect(joined).toEqual(['guest']));
  });

  it.each([
    [{ id: 'u1', email: 'ada@example.com', name: 'Ada Lovelace' }, 'Ada Lovelace'],
    [{ id: 'u1', email: 'grace@example.com' }, 'grace'],
  ])('offers the signed-in account as the name and joins under it on cancel (%o)', async (user, name) => {
    history.replaceState(null, '', '/c/room-3');
    answers['/api/me'] = { status: 200, body: { user } };
    const m = await load();
    await m.boot();
    await vi.waitFor(() => expect(m.usePrompt.getState().req?.initial).toBe(name), { timeout: 2000 });
    m.usePrompt.getState().finish(null);
    await vi.waitFor(() => expect(joined).toEqual([name]));
  });

  it('joins under the typed name and saves documents opened later', async () => {
    history.replaceState(null, '', '/c/room-2');
    const m = await load();
    await m.boot();
    await vi.waitFor(() => expect(m.usePrompt.getState().req).not.toBeNull(), { timeout: 2000 });
    m.usePrompt.getState().finish('  Ada ');
    await vi.waitFor(() => expect(joined).toEqual(['Ada']));
    m.useDoc.getState().replaceDoc(doc('later', 'Later'));
    await vi.waitFor(async () => expect(await m.getDoc('later')).not.toBeNull(), { timeout: 2000 });
  });

  it('keeps no copy of the room document, however it changes', async () => {
    history.replaceState(null, '', '/c/room-4');
    const m = await load();
    await m.boot();
    const open = m.useDoc.getState().doc;
    m.useDoc.getState().replaceDoc({ ...open, name: 'as the room has it' });
    m.useDoc.getState().commitDoc({ ...m.useDoc.getState().doc, name: 'edited here' });
    await new Promise((ok) => setTimeout(ok, 1000));
    expect(await m.getDoc('room-4')).toBeNull();
    expect(m.getLastOpened()).not.toBe('room-4');
  });
});

describe('default route', () => {
  it('saves the sample under "sample-checkout" on an empty library', async () => {
    const m = await load();
    await m.boot();
    expect(m.useDoc.getState().doc.id).toBe('sample-checkout');
    expect((await m.listDocs()).map((d) => d.id)).toEqual(['sample-checkout']);
    expect(m.getLastOpened()).toBe('sample-checkout');
  });

  it('opens the newest document when the last-opened one is missing', async () => {
    const m = await load();
    await m.saveDoc(doc('older'));
    await m.saveDoc(doc('newer'));
    m.setLastOpened('deleted');
    await m.boot();
    expect(m.useDoc.getState().doc.id).toBe('newer');
    expect(m.getLastOpened()).toBe('newer');
  });

  it('keeps a document the desktop bridge installed while the library was being read', async () => {
    const m = await load();
    await m.saveDoc(doc('last'));
    m.setLastOpened('last');
    const booting = m.boot();
    // Meanwhile the bridge opens a file handed over on the command line.
    m.noteBridgeInstall();
    m.useDoc.getState().replaceDoc(doc('from-file', 'From file'));
    await booting;
    expect(m.useDoc.getState().doc.id).toBe('from-file');
    expect(await m.getDoc('from-file')).not.toBeNull();
    expect(m.getLastOpened()).toBe('from-file');
  });
});
