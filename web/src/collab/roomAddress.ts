// A room is named by a document id, which goes into the socket path: only an id of UUID form may (a
// document from a file carries any id): eight hexadecimal digits, a hyphen, then at least 27 hexadecimal
// digits or hyphens, so nothing but those characters ever reaches the path.
const ROOM_ID = /^[0-9a-f]{8}-[0-9a-f-]{27,}$/i;

export const isRoomId = (id: string): boolean => ROOM_ID.test(id);

/** The relay on the page's own host; the provider adds "/" and the room id. */
export function relayAddress(page: { protocol: string; host: string }): string {
  return `${page.protocol === 'https:' ? 'wss:' : 'ws:'}//${page.host}/collab`;
}
