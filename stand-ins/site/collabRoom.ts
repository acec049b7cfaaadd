import type { WebSocket } from 'ws';
import * as Y from 'yjs';
import * as awarenessProtocol from 'y-protocols/awareness';
import * as decoding from 'lib0/decoding';
import * as encoding from 'lib0/encoding';

// One room of the relay, speaking the y-websocket protocol: sync step 1 and 2 and incremental updates
// (type 0), presence (type 1). The relay never reads the document, so it keeps the room's content as
// one encoded Yjs update rather than as a live Yjs document, whose items and decoded records take
// several times the document's size; updates are merged into it and Yjs's garbage collection is run
// on it now and then, so content that was overwritten or deleted does not pile up.

const SYNC = 0;
const AWARENESS = 1;
const STEP1 = 0;
const STEP2 = 1;
const UPDATE = 2;
const EMPTY_UPDATE = Y.encodeStateAsUpdate(new Y.Doc());
/** Updates are merged into the content once this many bytes or messages have come in since. */
const MERGE_BYTES = 64 << 10;
const MERGE_COUNT = 256;
/**
 * Garbage collection runs once the merged content has grown by this factor since the last run (and past
 * a floor): overwritten records kept whole would make every join read through them.
 */
const COLLECT_GROWTH = 2;
const COLLECT_FLOOR = 4 << 10;
const PING_EVERY_MS = 30_000;

function message(type: number, write: (e: encoding.Encoder) => void): Uint8Array {
  const e = encoding.createEncoder();
  encoding.writeVarUint(e, type);
  write(e);
  return encoding.toUint8Array(e);
}

const syncMessage = (step: number, payload: Uint8Array) =>
  message(SYNC, (e) => {
    encoding.writeVarUint(e, step);
    encoding.writeVarUint8Array(e, payload);
  });

export class CollabRoom {
  /** Each connection with the presence entries (client ids) it announced. */
  private readonly conns = new Map<WebSocket, Set<number>>();
  private readonly awareness = new awarenessProtocol.Awareness(new Y.Doc());
  private content: Uint8Array = EMPTY_UPDATE;
  /** The content's state vector, read once per version of the content. */
  private stateVector: Uint8Array | undefined;
  private incoming: Uint8Array[] = [];
  private incomingBytes = 0;
  private collectedSize = 0;

  constructor(private readonly ended: () => void) {
    this.awareness.setLocalState(null);
    this.awareness.on('update', ({ added, updated, removed }: Record<string, number[]>, origin: unknown) => {
      const ids = origin instanceof Object ? this.conns.get(origin as WebSocket) : undefined;
      if (ids) {
        for (const id of added) ids.add(id);
        for (const id of removed) ids.delete(id);
      }
      const changed = [...added, ...updated, ...removed];
      const update = message(AWARENESS, (e) => encoding.writeVarUint8Array(e, awarenessProtocol.encodeAwarenessUpdate(this.awareness, changed)));
      // Presence goes to everyone, the sender too, as the library's server does.
      for (const conn of this.conns.keys()) this.send(conn, update);
    });
  }

  join(conn: WebSocket): void {
    this.conns.set(conn, new Set());
    conn.binaryType = 'arraybuffer';
    conn.on('message', (data: ArrayBuffer) => this.receive(conn, new Uint8Array(data)));
    let answered = true;
    const ping = setInterval(() => {
      if (!answered) return conn.terminate();
      answered = false;
      conn.ping();
    }, PING_EVERY_MS);
    conn.on('pong', () => (answered = true));
    conn.on('close', () => {
      clearInterval(ping);
      this.leave(conn);
    });
    const content = this.state();
    this.stateVector ??= Y.encodeStateVectorFromUpdate(content);
    this.send(conn, syncMessage(STEP1, this.stateVector));
    const states = this.awareness.getStates();
    if (states.size > 0) this.send(conn, message(AWARENESS, (e) => encoding.writeVarUint8Array(e, awarenessProtocol.encodeAwarenessUpdate(this.awareness, [...states.keys()]))));
  }

  /** The room's content as one update. */
  private state(): Uint8Array {
    if (this.incoming.length === 0) return this.content;
    this.content = Y.mergeUpdates([this.content, ...this.incoming]);
    this.stateVector = undefined;
    this.incoming = [];
    this.incomingBytes = 0;
    if (this.content.length > COLLECT_GROWTH * Math.max(this.collectedSize, COLLECT_FLOOR)) {
      // Through a Yjs document, which replaces deleted content by its bare extent.
      const doc = new Y.Doc();
      Y.applyUpdate(doc, this.content);
      this.content = Y.encodeStateAsUpdate(doc);
      doc.destroy();
      this.collectedSize = this.content.length;
    }
    return this.content;
  }

  private receive(conn: WebSocket, data: Uint8Array) {
    try {
      const d = decoding.createDecoder(data);
      const type = decoding.readVarUint(d);
      if (type === AWARENESS) awarenessProtocol.applyAwarenessUpdate(this.awareness, decoding.readVarUint8Array(d), conn);
      if (type !== SYNC) return;
      const step = decoding.readVarUint(d);
      const payload = decoding.readVarUint8Array(d);
      if (step === STEP1) this.send(conn, syncMessage(STEP2, Y.diffUpdate(this.state(), payload)));
      else if (step === STEP2 || step === UPDATE) this.take(conn, payload);
    } catch (err) {
      // A malformed message is dropped; the room and the connection go on.
      console.error('collab relay: dropped a malformed message:', (err as Error).message);
    }
  }

  private take(from: WebSocket, update: Uint8Array) {
    // Decoded once whole here, so a malformed update is refused before it reaches the others or the content.
    const { structs, ds } = Y.decodeUpdate(update);
    if (structs.length === 0 && ds.clients.size === 0) return;
    this.incoming.push(update);
    this.incomingBytes += update.length;
    const relayed = syncMessage(UPDATE, update);
    for (const conn of this.conns.keys()) if (conn !== from) this.send(conn, relayed);
    if (this.incomingBytes > MERGE_BYTES || this.incoming.length > MERGE_COUNT) this.state();
  }

  private send(conn: WebSocket, data: Uint8Array) {
    if (conn.readyState !== conn.OPEN) return;
    conn.send(data, (err) => err && conn.terminate());
  }

  private leave(conn: WebSocket) {
    const ids = this.conns.get(conn);
    if (!ids) return;
    this.conns.delete(conn);
    awarenessProtocol.removeAwarenessStates(this.awareness, [...ids], null);
    if (this.conns.size > 0) return;
    this.awareness.destroy();
    this.ended();
  }
}
