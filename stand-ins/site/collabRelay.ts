import { randomBytes } from 'node:crypto';
import type { IncomingMessage } from 'node:http';
import type { Duplex } from 'node:stream';
import { WebSocketServer, type WebSocket } from 'ws';
import { docs, setupWSConnection } from '@y/websocket-server/utils';

// The live-collaboration relay of the site: the y-websocket protocol, one room per path "/collab/<room>" (an id of UUID form),
// on the library's own server components. A room lives only while it has connections: a room kept after
// its last participant left would overwrite that user's newer solo edits when a session starts again.
// After a relay restart the participants' own copies bring the room back.

export const RELAY_PATH = /^\/collab\/([^/]*)$/;
/** The front end's room names: eight hexadecimal digits, a hyphen, then at least 27 hexadecimal digits or hyphens. */
const ROOM_ID = /^[0-9a-f]{8}-[0-9a-f-]{27,}$/i;

/**
 * The largest message a connection may send; a larger one closes that connection (code 1009) and the
 * room goes on. Seeding a room with a 10,000-node document is one update of a few megabytes, so this is
 * far above anything a participant sends and no client is pushed into a reconnect loop.
 */
export const RELAY_MAX_MESSAGE = 64 << 20;

export interface CollabRelay {
  /** Takes an upgrade request for "/collab/…"; answers false for any other path. */
  upgrade(req: IncomingMessage, socket: Duplex, head: Buffer): boolean;
  /** The rooms held now. */
  rooms(): string[];
  /** Closes every connection and forgets every room; while stopped, connections are refused. */
  stop(): Promise<void>;
  start(): void;
}

function refuse(socket: Duplex, status: string, why: string) {
  socket.end(`HTTP/1.1 ${status}\r\ncontent-type: text/plain\r\nconnection: close\r\n\r\n${why}\n`);
}

export function createCollabRelay(maxMessage = RELAY_MAX_MESSAGE): CollabRelay {
  const wss = new WebSocketServer({ noServer: true, maxPayload: maxMessage });
  // The library keeps rooms in one map per process; this relay's rooms carry a prefix of their own so that
  // two relays in one process (two sites in a test) never share one.
  const prefix = `${randomBytes(6).toString('hex')}/`;
  const open = new Set<WebSocket>();
  let running = true;

  const forgetIfEmpty = (name: string) => {
    const doc = docs.get(name);
    if (doc && doc.conns.size === 0) {
      docs.delete(name);
      doc.destroy();
    }
  };

  const connect = (conn: WebSocket, req: IncomingMessage, room: string) => {
    const name = prefix + room;
    open.add(conn);
    // A socket error (an oversized message among them) ends that connection only; without a listener it
    // would end the process.
    conn.on('error', () => conn.terminate());
    setupWSConnection(conn, req, { docName: name });
    // Registered after the library's own close handler, which drops the connection from the room first.
    conn.on('close', () => {
      open.delete(conn);
      forgetIfEmpty(name);
    });
  };

  return {
    upgrade(req, socket, head) {
      const path = RELAY_PATH.exec(new URL(req.url ?? '/', 'http://relay').pathname);
      if (!path) return false;
      if (!running) {
        socket.destroy();
        return true;
      }
      // Only pages of this site may join: a page elsewhere could otherwise read and write any room whose id
      // it learns. The site serves plain HTTP on loopback, so its own origin is "http://" + the Host.
      if (req.headers.origin !== `http://${req.headers.host}`) {
        refuse(socket, '403 Forbidden', 'connections are accepted from this site only');
        return true;
      }
      const room = path[1];
      if (!ROOM_ID.test(room)) {
        refuse(socket, '400 Bad Request', 'a room name has the form of a UUID');
        return true;
      }
      wss.handleUpgrade(req, socket, head, (conn) => connect(conn, req, room));
      return true;
    },
    rooms: () => [...docs.keys()].filter((n) => n.startsWith(prefix)).map((n) => n.slice(prefix.length)),
    async stop() {
      running = false;
      const closed = [...open].map((conn) => new Promise((ok) => conn.once('close', ok)));
      for (const conn of open) conn.terminate();
      await Promise.all(closed);
    },
    start() {
      running = true;
    },
  };
}
