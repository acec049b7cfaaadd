// Peers outside a browser for the collaboration tests and benchmarks: sockets that send the page's Origin,
// a minimal document store to bind, and raw Yjs participants that write the shared state directly.
import WebSocket from 'ws';
import * as Y from 'yjs';
import { WebsocketProvider } from 'y-websocket';
import type { Document } from '@vantrel/document';
import type { CollabState } from '../../store/uiTypes';
import type { BindingHost, RoomOptions } from '../roomBinding';

/** A WebSocket class for the y-websocket client that presents `origin`, as a page of that site would. */
export function originSocket(origin: string): typeof globalThis.WebSocket {
  class OriginSocket extends WebSocket {
    constructor(url: string | URL, protocols?: string | string[]) {
      super(url, protocols, { origin });
    }
  }
  return OriginSocket as unknown as typeof globalThis.WebSocket;
}

/** The options of a binding that reaches the site at `siteUrl` from Node. */
export function nodeRoomOptions(siteUrl: string): RoomOptions {
  return { relay: `${siteUrl.replace(/^http/, 'ws')}/collab`, WebSocketPolyfill: originSocket(siteUrl), disableBc: true };
}

/** An observable holder of one document, notifying synchronously like the document store. */
export class TestStore {
  state: CollabState = { on: false, peers: 0, status: 'off' };
  ended = 0;
  private readonly listeners = new Set<() => void>();
  constructor(public doc: Document) {}

  set(doc: Document): void {
    this.doc = doc;
    for (const listener of [...this.listeners]) listener();
  }

  host(): BindingHost {
    return {
      doc: () => this.doc,
      replaceDoc: (doc) => this.set(doc),
      subscribe: (listener) => {
        this.listeners.add(listener);
        return () => this.listeners.delete(listener);
      },
      publish: (state) => {
        this.state = state;
      },
      adoptedNodes: () => undefined,
      ended: () => void this.ended++,
    };
  }
}

/** A participant that writes the shared state itself, as another client (or a faulty one) would. */
export function rawPeer(siteUrl: string, room: string): { doc: Y.Doc; d: Y.Map<unknown>; provider: WebsocketProvider; synced: Promise<void> } {
  const doc = new Y.Doc();
  const options = nodeRoomOptions(siteUrl);
  const provider = new WebsocketProvider(options.relay, room, doc, { WebSocketPolyfill: options.WebSocketPolyfill, disableBc: true });
  const synced = new Promise<void>((ok) => provider.once('sync', () => ok()));
  return { doc, d: doc.getMap('d'), provider, synced };
}

/** A document's JSON with every map's keys sorted: equal for equal content whatever the order. */
export function canonical(value: unknown): string {
  return JSON.stringify(value, (_key, v: unknown) =>
    v && typeof v === 'object' && !Array.isArray(v)
      ? Object.fromEntries(Object.entries(v as Record<string, unknown>).sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)))
      : v,
  );
}
