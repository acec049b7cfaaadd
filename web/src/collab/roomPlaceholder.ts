import type { Document } from '@vantrel/document';

// The document a live-room link opens when the library holds no copy of the room. It has nothing of its
// own: finding the room empty (the relay forgot it, or restarted, while others were away), it must not
// write its defaults there, or its name would stand beside the others' content when they come back.

export const ROOM_DOC_NAME = 'shared session';

const placeholders = new WeakSet<Document>();

export function roomPlaceholder(id: string, now = new Date().toISOString()): Document {
  const doc: Document = { docVersion: 1, id, name: ROOM_DOC_NAME, nodes: {}, edges: {}, meta: { createdAt: now, modifiedAt: now } };
  placeholders.add(doc);
  return doc;
}

/** Whether `doc` is a placeholder as `roomPlaceholder` made it; any edit makes a new object, which is not. */
export const isRoomPlaceholder = (doc: Document): boolean => placeholders.has(doc);
