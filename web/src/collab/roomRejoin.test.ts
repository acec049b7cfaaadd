import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { newDocId, type Document } from '@vantrel/document';
import { startSite, type RunningSite } from '../../../stand-ins/site/server';
import { RoomBinding } from './roomBinding';
import { roomPlaceholder } from './roomPlaceholder';
import { nodeRoomOptions, TestStore } from './testing/relayPeers';

// Copies meeting again after the relay lost a room: bound participants on the stand-in's real relay.
// Which of two concurrent values of one key the CRDT keeps follows the participants' random client ids,
// so every case runs in several fresh rooms.

const ROUNDS = 6;
const META = { createdAt: '2024-01-01T00:00:00.000Z', modifiedAt: '2024-01-01T00:00:00.000Z' };
const node = (label: string, x = 0) => ({ type: 'server', x, y: 0, label });
const nodesOf = (n: number, label = 'agreed') => Object.fromEntries(Array.from({ length: n }, (_, i) => [`n${i}`, node(`${label} ${i}`, i)]));
const until = (check: () => void) => vi.waitFor(check, { timeout: 15_000, interval: 20 });
vi.setConfig({ testTimeout: 120_000 });

let site: RunningSite;
const running: RoomBinding[] = [];
beforeAll(async () => {
  site = await startSite();
});
afterEach(() => {
  for (const b of running.splice(0)) b.stop();
});
afterAll(() => site.close());

interface Participant {
  store: TestStore;
  binding: RoomBinding;
}

async function join(room: string, doc: Document): Promise<Participant> {
  const store = new TestStore(doc);
  const binding = new RoomBinding(store.host(), room, undefined, nodeRoomOptions(site.url));
  running.push(binding);
  await new Promise<void>((ok) => binding.provider.once('sync', () => ok()));
  return { store, binding };
}

function leave(p: Participant) {
  p.binding.stop();
  running.splice(running.indexOf(p.binding), 1);
}

const forgotten = (room: string) => until(() => expect(site.relay.rooms()).not.toContain(room));

/** How the room is lost while A is away; A's connection is down when this resolves. */
const losses: Record<string, (room: string, a: Participant, b: Participant) => Promise<void>> = {
  'B leaves, so the relay forgets the room': async (room, a, b) => {
    a.binding.provider.disconnect();
    leave(b);
    await forgotten(room);
  },
  'the relay restarts': async (room, a, b) => {
    leave(b);
    await site.relay.stop();
    // Kept away until the newcomer has the room, as a slower reconnection would be.
    a.binding.provider.disconnect();
    site.relay.start();
    await forgotten(room);
  },
};

describe.each(Object.keys(losses))('when %s, a newcomer reaches the empty room before A returns', (loss) => {
  it('with no copy of its own (the invite link\'s placeholder): A keeps all its nodes, its name and purpose, and the newcomer gets them', async () => {
    for (let round = 0; round < ROUNDS; round++) {
      const room = newDocId();
      const a = await join(room, { docVersion: 1, id: room, name: 'Orders', purpose: 'take orders', nodes: nodesOf(10), edges: {}, meta: META });
      const b = await join(room, roomPlaceholder(room));
      await until(() => expect(Object.keys(b.store.doc.nodes)).toHaveLength(10));
      await losses[loss](room, a, b);

      const c = await join(room, roomPlaceholder(room));
      a.binding.provider.connect();
      await until(() => expect(Object.keys(c.store.doc.nodes)).toHaveLength(10));
      for (const p of [a, c]) expect(p.store.doc).toMatchObject({ name: 'Orders', purpose: 'take orders', nodes: nodesOf(10) });
      leave(a);
      leave(c);
    }
  });

  it('with an older copy: every node either copy holds survives on both', async () => {
    for (let round = 0; round < ROUNDS; round++) {
      const room = newDocId();
      const a = await join(room, { docVersion: 1, id: room, name: 'Orders', nodes: nodesOf(6), edges: {}, meta: META });
      const b = await join(room, roomPlaceholder(room));
      await until(() => expect(Object.keys(b.store.doc.nodes)).toHaveLength(6));
      const older = { ...b.store.doc, nodes: { ...b.store.doc.nodes, old: node('only in the older copy') } };
      // A goes on after B left: three more nodes, and one of them while away.
      a.store.set({ ...a.store.doc, nodes: { ...a.store.doc.nodes, a1: node('later 1'), a2: node('later 2') } });
      await losses[loss](room, a, b);
      a.store.set({ ...a.store.doc, nodes: { ...a.store.doc.nodes, a3: node('while away') } });

      const again = await join(room, older);
      a.binding.provider.connect();
      const all = [...Object.keys(nodesOf(6)), 'a1', 'a2', 'a3', 'old'].sort();
      await until(() => expect(Object.keys(again.store.doc.nodes).sort()).toEqual(all));
      await until(() => expect(a.store.doc.nodes).toEqual(again.store.doc.nodes));
      expect(a.store.doc.name).toBe('Orders');
      leave(a);
      leave(again);
    }
  });
});
