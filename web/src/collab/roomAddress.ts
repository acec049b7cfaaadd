// A room is named by a document id, which goes into the socket path: only a whole UUID may (a document
// from a file carries any id).
const ROOM_ID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

export const isRoomId = (id: string): boolean => ROOM_ID.test(id);

/** The relay on the page's own host; the provider adds "/" and the room id. */
export function relayAddress(page: { protocol: string; host: string }): string {
  return `${page.protocol === 'https:' ? 'wss:' : 'ws:'}//${page.host}/collab`;
}
