import * as Y from 'yjs';
import { WebsocketProvider } from 'y-websocket';
import type { Document } from '@vantrel/document';
import type { CollabState } from '../store/uiTypes';
import { displayName, peerColor, peerList } from './presence';
import { isRoomPlaceholder } from './roomPlaceholder';
import { changedKeys, readSharedDoc, roomPopulated, writeSharedDoc, type Adopted } from './sharedDoc';

/** Transactions the binding writes itself; its transaction observer ignores them. */
export const LOCAL_OP = 'local-op';

/** What the binding needs of the page: the open document, its store, and where the state goes. */
export interface BindingHost {
  doc(): Document;
  /** Installs a document as the open one; the store notifies synchronously. */
  replaceDoc(doc: Document): void;
  subscribe(listener: () => void): () => void;
  publish(state: CollabState): void;
  /** The shared state was adopted into the open document with nodes other than the open ones. */
  adoptedNodes(doc: Document): void;
  /** Another document became the open one: the session must end. */
  ended(): void;
}

export interface RoomOptions {
  /** The relay's address without the room, e.g. "ws://host/collab". */
  relay: string;
  /** For peers outside a browser (tests, benchmarks); a browser uses its own WebSocket. */
  WebSocketPolyfill?: typeof WebSocket;
  /** Tabs of one browser also talk over a broadcast channel; peers in one process must not. */
  disableBc?: boolean;
}

/**
 * One live session: the open document bound to the room's shared state (sharedDoc.ts). The store stays
 * the only writer of the open document: remote changes rebuild it and install it whole; local changes
 * write their difference from the last document this participant knew.
 */
export class RoomBinding {
  readonly ydoc = new Y.Doc();
  readonly provider: WebsocketProvider;
  private readonly adoptedRecords: Adopted = new WeakMap();
  /** The open document when the session started: local changes before the first sync are its difference. */
  private readonly base: Document;
  /** The document the shared state was last written from or read into; none before the first sync. */
  private lastApplied: Document | undefined;
  private applying = false;
  private stopped = false;
  private readonly unsubscribe: () => void;

  constructor(
    private readonly host: BindingHost,
    readonly room: string,
    name: string | undefined,
    options: RoomOptions,
  ) {
    this.base = host.doc();
    this.provider = new WebsocketProvider(options.relay, room, this.ydoc, {
      WebSocketPolyfill: options.WebSocketPolyfill,
      disableBc: options.disableBc,
    });
    const me = displayName(name);
    this.provider.awareness.setLocalStateField('user', { name: me, color: peerColor(me) });
    this.publish('connecting');
    this.provider.on('status', ({ status }) => {
      // The others dropped this participant's entry when the connection broke, and they take an entry
      // back only with a newer clock: renewed now, it is back at once instead of at the next 15 s renewal.
      if (status === 'connected') this.provider.awareness.setLocalState(this.provider.awareness.getLocalState());
      this.publish(status === 'connected' ? 'live' : 'connecting');
    });
    this.provider.awareness.on('change', () => this.publish(this.provider.wsconnected ? 'live' : 'connecting'));
    this.provider.on('sync', (synced: boolean) => synced && this.synced());
    this.ydoc.on('afterTransaction', (txn) => {
      // Before the first sync the synced report decides between the room and the local document.
      if (txn.origin === LOCAL_OP || this.applying || this.lastApplied === undefined) return;
      const changed = changedKeys(txn, this.ydoc);
      // Every local change is written at once, so the open document is in step for untouched collections.
      if (changed.size > 0) this.adopt(changed);
    });
    this.unsubscribe = host.subscribe(() => this.localChange());
  }

  stop(): void {
    this.stopped = true;
    this.unsubscribe();
    this.provider.destroy();
    this.ydoc.destroy();
  }

  private publish(status: CollabState['status']) {
    if (this.stopped) return;
    const users = peerList(this.provider.awareness.getStates(), this.ydoc.clientID);
    this.host.publish({ on: true, peers: users.length, status, users });
  }

  /** Writes the difference from `prev` (everything, without one) to the room. Tests plant faults by overriding it. */
  protected write(prev: Document | undefined, next: Document): void {
    this.ydoc.transact(() => writeSharedDoc(this.ydoc, prev, next, this.adoptedRecords), LOCAL_OP);
  }

  protected adopt(changed?: ReadonlySet<string>): void {
    const open = this.host.doc();
    const doc = readSharedDoc(this.ydoc, open, this.adoptedRecords, changed);
    this.applying = true;
    try {
      this.lastApplied = doc;
      this.host.replaceDoc(doc);
    } finally {
      this.applying = false;
    }
    // The icon packs follow the node types, so a change elsewhere leaves them as they are.
    if (doc.nodes !== open.nodes) this.host.adoptedNodes(doc);
  }

  /** After the relay answered a sync, first of the session or after a reconnection. */
  private synced() {
    // A reconnection: the sync itself exchanged this copy's history with the room and the observer took in
    // what others wrote meanwhile. Writing the document again here, even to a room the relay had forgotten,
    // would set every element anew, concurrently with (and maybe over) the others' edits made while away.
    if (this.lastApplied !== undefined) return;
    const open = this.host.doc();
    if (roomPopulated(this.ydoc)) {
      // Changes made before the first sync go in as their difference from where the session started.
      if (open !== this.base) this.write(this.base, open);
      this.adopt();
    } else {
      // An empty room takes the whole open document, except from a placeholder, which holds nothing of its
      // own: from one, only what was changed in it since goes in.
      this.write(isRoomPlaceholder(this.base) ? this.base : undefined, open);
      this.lastApplied = open;
    }
  }

  private localChange() {
    if (this.applying) return;
    const open = this.host.doc();
    if (open === this.lastApplied) return;
    if (open.id !== this.room) return this.host.ended();
    // Before the first sync the change stays in the open document until the synced report takes it.
    if (this.lastApplied === undefined) return;
    const prev = this.lastApplied;
    this.lastApplied = open;
    this.write(prev, open);
  }
}
