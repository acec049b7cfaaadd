import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import WebSocket from 'ws';
import * as Y from 'yjs';
import { newDocId, type Document } from '@vantrel/document';
import { startSite, type RunningSite } from '../../../stand-ins/site/server';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { startCollab, stopCollab } from './index';
import { peerColor } from './presence';
import { writeSharedDoc } from './sharedDoc';
import { originSocket, rawPeer } from './testing/relayPeers';

// The session against the site stand-in's relay, with Node's sockets standing in for the page's.

let site: RunningSite;
let opened: string[];
let blocked: boolean;
let tracked: string[];
const peers: { provider: { destroy(): void } }[] = [];

const META = { createdAt: '2024-01-01T00:00:00.000Z', modifiedAt: '2024-01-01T00:00:00.000Z' };
const node = (label: string, x = 0) => ({ type: 'server', x, y: 0, label });
const docOf = (id: string, parts: Partial<Document> = {}): Document => ({ docVersion: 1, id, name: 'local', nodes: {}, edges: {}, meta: META, ...parts });
const until = (check: () => void) => vi.waitFor(check, { timeout: 15_000, interval: 20 });
// The machine may be busy; every wait above is on observable state, so a slow run only takes longer.
vi.setConfig({ testTimeout: 60_000 });

beforeAll(async () => {
  site = await startSite();
});
afterAll(() => site.close());

beforeEach(() => {
  opened = [];
  tracked = [];
  blocked = false;
  const PageSocket = originSocket(site.url);
  // While `blocked`, the page's socket goes nowhere, as if the relay were unreachable for this page only.
  class CountingSocket extends (PageSocket as unknown as typeof WebSocket) {
    constructor(url: string, protocols?: string | string[]) {
      super(blocked ? 'ws://127.0.0.1:1/collab' : url, protocols);
      opened.push(url);
    }
  }
  vi.stubGlobal('WebSocket', CountingSocket);
  vi.stubGlobal('location', new URL(site.url));
  vi.stubGlobal('fetch', async (url: string, init?: { body?: string }) => {
    if (url === '/api/track') tracked.push((JSON.parse(init?.body ?? '{}') as { name: string }).name);
    return new Response('{}');
  });
});
afterEach(() => {
  stopCollab();
  for (const p of peers.splice(0)) p.provider.destroy();
  vi.unstubAllGlobals();
});

function peer(room: string) {
  const p = rawPeer(site.url, room);
  peers.push(p);
  return p;
}

/** Another participant holding `doc` in the room; resolves once the relay has it. */
async function roomHolding(room: string, doc: Document) {
  const p = peer(room);
  await p.synced;
  p.doc.transact(() => writeSharedDoc(p.doc, undefined, doc));
  await until(() => expect(site.relay.rooms()).toContain(room));
  return p;
}

const open = () => useDoc.getState().doc;
const nodesOf = (p: { doc: Y.Doc }) => p.doc.getMap('nodes').toJSON();

describe('starting a session', () => {
  it('connects once and goes live; a second start opens no second connection and sends no second event', async () => {
    const room = newDocId();
    useDoc.getState().replaceDoc(docOf(room));
    startCollab('  Ada ');
    expect(useUi.getState().collab).toMatchObject({ on: true, status: 'connecting' });
    await until(() => expect(useUi.getState().collab.status).toBe('live'));
    startCollab('Bo');
    expect(opened).toEqual([`${site.url.replace('http', 'ws')}/collab/${room}`]);
    expect(tracked).toEqual(['collab_started']);
    expect(useUi.getState().collab).toEqual({ on: true, peers: 1, status: 'live', users: [{ name: 'Ada', color: peerColor('Ada'), me: true }] });
  });

  it.each(['sample-checkout', 'room-1', `${newDocId()}-and-more`, `abcdef01-${'0'.repeat(26)}`])('gives a document with the id %j a fresh UUID room first', async (id) => {
    useDoc.getState().replaceDoc(docOf(id, { nodes: { a: node('kept') } }));
    startCollab();
    const room = open().id;
    expect(room).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(open().nodes).toEqual({ a: node('kept') });
    await until(() => expect(site.relay.rooms()).toContain(room));
    expect(useUi.getState().collab.users?.[0].name).toBe('anonymous');
  });

  it.each([`${newDocId()}0`, `abcdef01-${'0'.repeat(27)}`, `ABCDEF01-${'-'.repeat(27)}`])('keeps the id %j, which has the form of a UUID, as its room', async (id) => {
    useDoc.getState().replaceDoc(docOf(id, { nodes: { a: node('kept') } }));
    startCollab();
    expect(open().id).toBe(id);
    await until(() => expect(site.relay.rooms()).toContain(id));
  });

  it('starts nothing on a mindmap', () => {
    useDoc.getState().replaceDoc(docOf(newDocId(), { kind: 'mindmap', mind: { m: { text: 't', parent: null, order: 0 } } }));
    startCollab('Ada');
    expect(opened).toEqual([]);
    expect(useUi.getState().collab.on).toBe(false);
  });
});

describe('joining', () => {
  it('takes a populated room\'s content and keeps its own id, kind, meta and docVersion', async () => {
    const room = newDocId();
    const theirs = docOf('other', { name: 'Checkout', purpose: 'orders', nodes: { a: node('api') }, texts: { t: { x: 0, y: 0, text: 'n' } }, meta: { createdAt: 'x', modifiedAt: 'y' } });
    await roomHolding(room, theirs);
    useDoc.getState().replaceDoc(docOf(room, { name: 'shared session', kind: 'architecture', nodes: { mine: node('stale') } }));
    startCollab('Bo');
    await until(() => expect(open().name).toBe('Checkout'));
    expect(open()).toEqual({ ...theirs, id: room, kind: 'architecture', meta: META });
  });

  it('a room holding only notes is adopted, never overwritten with the joiner\'s strings', async () => {
    const room = newDocId();
    const p = await roomHolding(room, docOf('x', { name: '', texts: { t: { x: 0, y: 0, text: 'only a note' } } }));
    useDoc.getState().replaceDoc(docOf(room, { name: 'shared session', purpose: 'mine' }));
    startCollab();
    await until(() => expect(open().texts).toEqual({ t: { x: 0, y: 0, text: 'only a note' } }));
    expect([p.d.get('name'), p.d.get('purpose')]).toEqual([undefined, undefined]);
    expect(open()).toMatchObject({ name: 'shared session' });
    expect(open().purpose).toBeUndefined();
  });

  it('seeds an empty room with every element and no absent string', async () => {
    const room = newDocId();
    useDoc.getState().replaceDoc(docOf(room, { name: 'Seed', nodes: { a: node('a') } }));
    startCollab();
    await until(() => expect(site.relay.rooms()).toContain(room));
    const p = peer(room);
    await p.synced;
    await until(() => expect(nodesOf(p)).toEqual({ a: node('a') }));
    expect([...p.d.keys()]).toEqual(['name']);
  });

  it('writes changes made before the first sync as their difference, after adopting the room', async () => {
    const room = newDocId();
    blocked = true;
    useDoc.getState().replaceDoc(docOf(room, { name: 'stale name', nodes: { gone: node('removed offline'), kept: node('kept') } }));
    startCollab();
    useDoc.getState().commitDoc({ ...open(), nodes: { kept: open().nodes.kept, mine: node('added offline') } });
    const p = await roomHolding(room, docOf('x', { name: 'Room', purpose: 'theirs', nodes: { theirs: node('theirs'), gone: node('removed offline') } }));
    expect(useUi.getState().collab.status).toBe('connecting');
    blocked = false;

    await until(() => expect(Object.keys(nodesOf(p)).sort()).toEqual(['mine', 'theirs']));
    await until(() => expect(Object.keys(open().nodes)).toEqual(['mine', 'theirs']));
    expect([open().name, open().purpose, p.d.get('name'), p.d.get('purpose')]).toEqual(['Room', 'theirs', 'Room', 'theirs']);
  });
});

describe('during a session', () => {
  async function live(doc: Document) {
    useDoc.getState().replaceDoc(doc);
    startCollab('Ada');
    await until(() => expect(useUi.getState().collab.status).toBe('live'));
    const p = peer(doc.id);
    await p.synced;
    await until(() => expect(nodesOf(p)).toEqual(doc.nodes));
    return p;
  }

  it('a remote removal of the last note removes texts; an undo goes to the room like any change', async () => {
    const room = newDocId();
    const p = await live(docOf(room, { nodes: { a: node('a') }, texts: { t: { x: 0, y: 0, text: 'last' } } }));
    p.doc.getMap('texts').delete('t');
    await until(() => expect(Object.hasOwn(open(), 'texts')).toBe(false));
    expect(open().nodes).toEqual({ a: node('a') });

    useDoc.getState().snapshot();
    useDoc.getState().commitDoc({ ...open(), nodes: { a: node('a', 80) } });
    await until(() => expect(nodesOf(p)).toEqual({ a: node('a', 80) }));
    useDoc.getState().undo();
    await until(() => expect(nodesOf(p)).toEqual({ a: node('a') }));
  });

  it('keeps its document through a malformed update and a schema-breaking record from a peer', async () => {
    const room = newDocId();
    const p = await live(docOf(room, { nodes: { a: node('a'), b: node('b') } }));
    const raw = new (originSocket(site.url) as unknown as typeof WebSocket)(`${site.url.replace('http', 'ws')}/collab/${room}`);
    await new Promise((ok) => raw.once('open', ok));
    raw.send(new Uint8Array([0, 2, 9, 200, 200, 200, 1, 2, 3, 4, 5, 6, 7]));
    raw.close();

    const nodes = p.doc.getMap('nodes');
    p.doc.transact(() => {
      nodes.set('a', { type: '', x: 'left' });
      nodes.set('b', node('b changed', 10));
      p.d.set('budgets', { sloP95Ms: -1 });
    });
    await until(() => expect(open().nodes.b).toEqual(node('b changed', 10)));
    expect(open().nodes.a).toEqual(node('a'));
    expect(open().budgets).toBeUndefined();
    expect(useUi.getState().collab.status).toBe('live');
  });

  it('a remote change to one node leaves every other record and the untouched maps as they were', async () => {
    const room = newDocId();
    const p = await live(docOf(room, { nodes: { a: node('a'), b: node('b'), c: node('c') }, edges: { e: { from: 'a', to: 'b', fromSide: 'right', toSide: 'left' } }, texts: { t: { x: 0, y: 0, text: 'n' } } }));
    const before = open();
    const nodes = p.doc.getMap('nodes');
    p.doc.transact(() => {
      nodes.set('b', node('b changed', 10));
      nodes.set('bad', { label: 5 });
    });
    await until(() => expect(open().nodes.b).toEqual(node('b changed', 10)));
    const first = open();
    expect(Object.keys(first.nodes)).toEqual(['a', 'b', 'c']);
    for (const [now, was] of [[first.nodes.a, before.nodes.a], [first.nodes.c, before.nodes.c], [first.edges, before.edges], [first.texts, before.texts]]) expect(now).toBe(was);

    // A record taken from a peer is kept as it is through the next change to another node.
    nodes.set('c', node('c changed'));
    await until(() => expect(open().nodes.c).toEqual(node('c changed')));
    for (const [now, was] of [[open().nodes.a, before.nodes.a], [open().nodes.b, first.nodes.b], [open().edges, before.edges]]) expect(now).toBe(was);
  });

  it('after a relay restart it is live again with the edits made while down, and the others see it at once', async () => {
    const room = newDocId();
    const p = await live(docOf(room, { nodes: { a: node('a') } }));
    const sees = () => [...p.provider.awareness.getStates().values()].some((s) => (s as { user?: { name: string } }).user?.name === 'Ada');
    await until(() => expect(sees()).toBe(true));
    await site.relay.stop();
    await until(() => expect(useUi.getState().collab.status).toBe('connecting'));
    expect(sees()).toBe(false);
    useDoc.getState().commitDoc({ ...open(), nodes: { ...open().nodes, down: node('added while down') } });
    site.relay.start();
    await until(() => expect(useUi.getState().collab.status).toBe('live'));
    await until(() => expect(nodesOf(p)).toEqual({ a: node('a'), down: node('added while down') }));
    // Presence is renewed every 15 s anyway; coming back sooner shows it was renewed on reconnection.
    await vi.waitFor(() => expect(sees()).toBe(true), { timeout: 10_000, interval: 20 });
    expect(open().nodes).toEqual({ a: node('a'), down: node('added while down') });
  });

  it('Leave drops this participant from the others at once; opening another document ends the session', async () => {
    const room = newDocId();
    const p = await live(docOf(room, { nodes: { a: node('a') } }));
    const names = () => [...p.provider.awareness.getStates().values()].map((s) => (s as { user?: { name: string } }).user?.name);
    await until(() => expect(names()).toContain('Ada'));
    p.provider.awareness.setLocalStateField('user', { name: 'Bo', color: '#123456' });
    await until(() => expect(useUi.getState().collab.users).toEqual([{ name: 'Ada', color: peerColor('Ada'), me: true }, { name: 'Bo', color: '#123456' }]));
    stopCollab();
    expect(useUi.getState().collab).toEqual({ on: false, peers: 0, status: 'off' });
    await until(() => expect(names()).not.toContain('Ada'));

    startCollab('Ada');
    await until(() => expect(useUi.getState().collab.status).toBe('live'));
    useDoc.getState().replaceDoc(docOf(newDocId()));
    expect(useUi.getState().collab).toEqual({ on: false, peers: 0, status: 'off' });
  });
});
