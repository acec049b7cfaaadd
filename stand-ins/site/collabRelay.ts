import type { IncomingMessage } from 'node:http';
import type { Duplex } from 'node:stream';
import { WebSocketServer, type WebSocket } from 'ws';
import { CollabRoom } from './collabRoom';

// The live-collaboration relay of the site: the y-websocket protocol, one room per path "/collab/<uuid>"
// (`CollabRoom`). A room lives only while it has connections: a room kept after its last participant
// left would overwrite that user's newer solo edits when a session starts again. After a relay restart
// the participants' own copies bring the room back.

export const RELAY_PATH = /^\/collab\/([^/]*)$/;
const ROOM_ID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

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
  const rooms = new Map<string, CollabRoom>();
  const open = new Set<WebSocket>();
  let running = true;

  const connect = (conn: WebSocket, name: string) => {
    open.add(conn);
    // A socket error (an oversized message among them) ends that connection only; without a listener it
    // would end the process.
    conn.on('error', () => conn.terminate());
    conn.on('close', () => open.delete(conn));
    let room = rooms.get(name);
    if (!room) {
      const created = new CollabRoom(() => rooms.get(name) === created && rooms.delete(name));
      rooms.set(name, (room = created));
    }
    room.join(conn);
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
        refuse(socket, '400 Bad Request', 'a room name is a UUID');
        return true;
      }
      wss.handleUpgrade(req, socket, head, (conn) => connect(conn, room));
      return true;
    },
    rooms: () => [...rooms.keys()],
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
