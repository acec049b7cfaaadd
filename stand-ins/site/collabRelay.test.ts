import { createServer, type Server } from 'node:http';
import { afterEach, describe, expect, it } from 'vitest';
import WebSocket from 'ws';
import * as Y from 'yjs';
import * as awarenessProtocol from 'y-protocols/awareness';
import * as syncProtocol from 'y-protocols/sync';
import * as decoding from 'lib0/decoding';
import * as encoding from 'lib0/encoding';
import { createCollabRelay, type CollabRelay } from './collabRelay';

const ROOM = '3f2a9c1e-7b4d-4e8a-9c2f-1a2b3c4d5e6f';
const LIMIT = 64 << 10;

let server: Server | undefined;
let relay: CollabRelay | undefined;
const sockets: WebSocket[] = [];

afterEach(async () => {
  for (const s of sockets.splice(0)) s.terminate();
  await relay?.stop();
  await new Promise((ok) => (server ? server.close(ok) : ok(null)));
  server = relay = undefined;
});

async function startRelay(): Promise<string> {
  relay = createCollabRelay(LIMIT);
  const r = relay;
  server = createServer((_req, res) => res.writeHead(404).end());
  server.on('upgrade', (req, socket, head) => {
    if (!r.upgrade(req, socket, head)) socket.destroy();
  });
  await new Promise<void>((ok) => server!.listen(0, '127.0.0.1', ok));
  const addr = server.address();
  if (!addr || typeof addr === 'string') throw new Error('no address');
  return `127.0.0.1:${addr.port}`;
}

/** One participant: a Yjs document and its awareness on a raw socket speaking the y-websocket protocol. */
class Peer {
  readonly doc = new Y.Doc();
  readonly awareness = new awarenessProtocol.Awareness(this.doc);
  readonly socket: WebSocket;
  synced = false;
  /** The client ids of every presence entry the relay sent this peer. */
  readonly heard: number[] = [];
  closeCode: number | undefined;
  readonly opened: Promise<void>;
  readonly closed: Promise<number>;

  constructor(url: string, origin: string | undefined) {
    this.socket = new WebSocket(url, origin === undefined ? {} : { origin });
    this.socket.binaryType = 'arraybuffer';
    sockets.push(this.socket);
    this.opened = new Promise((ok, fail) => {
      this.socket.once('open', () => ok());
      this.socket.once('error', fail);
    });
    this.closed = new Promise((ok) => this.socket.once('close', (code) => ok((this.closeCode = code))));
    this.socket.on('message', (data: ArrayBuffer) => this.read(new Uint8Array(data)));
    this.doc.on('update', (update: Uint8Array, origin: unknown) => {
      if (origin !== this) this.send(0, (e) => syncProtocol.writeUpdate(e, update));
    });
  }

  send(type: number, write: (e: encoding.Encoder) => void) {
    const e = encoding.createEncoder();
    encoding.writeVarUint(e, type);
    write(e);
    if (this.socket.readyState === WebSocket.OPEN) this.socket.send(encoding.toUint8Array(e));
  }

  private read(message: Uint8Array) {
    const d = decoding.createDecoder(message);
    const type = decoding.readVarUint(d);
    if (type === 1) {
      const update = decoding.readVarUint8Array(d);
      const entries = decoding.createDecoder(update);
      for (let n = decoding.readVarUint(entries); n > 0; n--) {
        this.heard.push(decoding.readVarUint(entries));
        decoding.readVarUint(entries);
        decoding.readVarString(entries);
      }
      awarenessProtocol.applyAwarenessUpdate(this.awareness, update, this);
      return;
    }
    const reply = encoding.createEncoder();
    encoding.writeVarUint(reply, 0);
    const kind = syncProtocol.readSyncMessage(d, reply, this.doc, this);
    if (kind === syncProtocol.messageYjsSyncStep2) this.synced = true;
    if (encoding.length(reply) > 1) this.socket.send(encoding.toUint8Array(reply));
  }

  async join() {
    await this.opened;
    this.send(0, (e) => syncProtocol.writeSyncStep1(e, this.doc));
    await expect.poll(() => this.synced).toBe(true);
  }

  announce(user: unknown) {
    this.awareness.setLocalStateField('user', user);
    this.send(1, (e) => encoding.writeVarUint8Array(e, awarenessProtocol.encodeAwarenessUpdate(this.awareness, [this.doc.clientID])));
  }
}

/** The HTTP status line the relay answers an upgrade with, or "accepted". */
function handshake(url: string, origin: string | undefined): Promise<string> {
  return new Promise((ok) => {
    const s = new WebSocket(url, origin === undefined ? {} : { origin });
    sockets.push(s);
    s.once('open', () => ok('accepted'));
    s.once('unexpected-response', (_req, res) => ok(String(res.statusCode)));
    s.once('error', () => ok('cut off'));
  });
}

describe('collaboration relay', () => {
  it('accepts only this site\'s pages, on "/collab/" followed by an id of UUID form', async () => {
    const host = await startRelay();
    const own = `http://${host}`;
    const cases: [string, string | undefined, string][] = [
      [`/collab/${ROOM}`, own, 'accepted'],
      [`/collab/${ROOM.toUpperCase()}`, own, 'accepted'],
      [`/collab/${ROOM}`, undefined, '403'],
      [`/collab/${ROOM}`, 'http://evil.example', '403'],
      [`/collab/${ROOM}`, `https://${host}`, '403'],
      [`/collab/${ROOM}`, `${own}.evil.example`, '403'],
      ['/collab/sample-checkout', own, '400'],
      [`/collab/${ROOM}0`, own, 'accepted'],
      [`/collab/${ROOM.slice(0, 9)}${'0'.repeat(27)}`, own, 'accepted'],
      [`/collab/${ROOM.slice(0, 9)}${'-'.repeat(27)}`, own, 'accepted'],
      [`/collab/${ROOM.slice(0, 9)}${'0'.repeat(26)}`, own, '400'],
      [`/collab/${ROOM.replace('-', '')}`, own, '400'],
      [`/collab/${ROOM.slice(0, 35)}g`, own, '400'],
      ['/collab/', own, '400'],
      [`/collab/${ROOM}/x`, own, 'cut off'],
      [`/other/${ROOM}`, own, 'cut off'],
    ];
    const answers = await Promise.all(cases.map(([path, origin]) => handshake(`ws://${host}${path}`, origin)));
    expect(answers).toEqual(cases.map((c) => c[2]));
  });

  it('carries updates between the participants of a room and sends each presence to everyone, the sender too', async () => {
    const host = await startRelay();
    const url = `ws://${host}/collab/${ROOM}`;
    const [a, b] = [new Peer(url, `http://${host}`), new Peer(url, `http://${host}`)];
    await Promise.all([a.join(), b.join()]);
    a.doc.getMap('d').set('name', 'Checkout');
    await expect.poll(() => b.doc.getMap('d').get('name')).toBe('Checkout');

    a.announce({ name: 'Ada', color: '#336699' });
    await expect.poll(() => b.awareness.getStates().get(a.doc.clientID)?.user).toEqual({ name: 'Ada', color: '#336699' });
    await expect.poll(() => a.heard).toContain(a.doc.clientID);
  });

  it('closes only the connection that sends a message over the limit; the room and the others go on', async () => {
    const host = await startRelay();
    const url = `ws://${host}/collab/${ROOM}`;
    const [a, b] = [new Peer(url, `http://${host}`), new Peer(url, `http://${host}`)];
    await Promise.all([a.join(), b.join()]);
    a.doc.getMap('d').set('name', 'kept');
    await expect.poll(() => b.doc.getMap('d').get('name')).toBe('kept');

    a.doc.getMap('d').set('purpose', 'x'.repeat(LIMIT + 1));
    expect(await a.closed).toBe(1009);
    expect(relay!.rooms()).toEqual([ROOM]);
    expect(b.socket.readyState).toBe(WebSocket.OPEN);

    const c = new Peer(url, `http://${host}`);
    await c.join();
    expect(c.doc.getMap('d').get('name')).toBe('kept');
    expect(c.doc.getMap('d').get('purpose')).toBeUndefined();
    b.doc.getMap('d').set('scenarioRef', 'peak');
    await expect.poll(() => c.doc.getMap('d').get('scenarioRef')).toBe('peak');
  });

  it('survives a malformed message and forgets a room when its last connection closes', async () => {
    const host = await startRelay();
    const url = `ws://${host}/collab/${ROOM}`;
    const a = new Peer(url, `http://${host}`);
    await a.join();
    a.doc.getMap('d').set('name', 'old solo state');
    await expect.poll(() => relay!.rooms()).toEqual([ROOM]);
    a.socket.send(new Uint8Array([0, 2, 200, 1, 2, 3]));
    a.socket.send(new Uint8Array([9]));

    const b = new Peer(url, `http://${host}`);
    await b.join();
    expect(b.doc.getMap('d').get('name')).toBe('old solo state');
    a.socket.close();
    b.socket.close();
    await Promise.all([a.closed, b.closed]);
    await expect.poll(() => relay!.rooms()).toEqual([]);

    const later = new Peer(url, `http://${host}`);
    await later.join();
    expect(later.doc.getMap('d').get('name')).toBeUndefined();
  });

  it('keeps the latest of many overwrites, not all of them, and hands it to a newcomer whole', async () => {
    const host = await startRelay();
    const url = `ws://${host}/collab/${ROOM}`;
    const a = new Peer(url, `http://${host}`);
    await a.join();
    const nodes = a.doc.getMap('nodes');
    nodes.set('kept', { label: 'written once' });
    const big = (i: number) => ({ label: `version ${i}`, notes: 'x'.repeat(10_000) });
    for (let i = 0; i < 200; i++) nodes.set('hot', big(i));

    const b = new Peer(url, `http://${host}`);
    const received: number[] = [];
    b.socket.on('message', (data: ArrayBuffer) => received.push(data.byteLength));
    await b.join();
    const theirs = b.doc.getMap('nodes');
    await expect.poll(() => (theirs.get('hot') as { label: string } | undefined)?.label).toBe('version 199');
    expect(theirs.toJSON()).toEqual({ kept: { label: 'written once' }, hot: big(199) });
    // 200 versions of 10 kB were written; the room hands over far fewer than that.
    expect(Math.max(...received)).toBeLessThan(200_000);
  });

  it('refuses connections while stopped and takes them again once started, with the rooms forgotten', async () => {
    const host = await startRelay();
    const url = `ws://${host}/collab/${ROOM}`;
    const a = new Peer(url, `http://${host}`);
    await a.join();
    a.doc.getMap('d').set('name', 'before');
    await expect.poll(() => relay!.rooms()).toEqual([ROOM]);

    await relay!.stop();
    await a.closed;
    expect(relay!.rooms()).toEqual([]);
    expect(await handshake(url, `http://${host}`)).toBe('cut off');

    relay!.start();
    const b = new Peer(url, `http://${host}`);
    await b.join();
    expect(b.doc.getMap('d').get('name')).toBeUndefined();
  });
});
