import { newDocId } from '@vantrel/document';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { track } from '../shared/usage';
import { startPacksFor } from '../catalog';
import { RoomBinding, type BindingHost } from './roomBinding';
import { isRoomId, relayAddress } from './roomAddress';

// The collaboration module's entry: at most one live session per page, on the open document.

let session: RoomBinding | null = null;

const host: BindingHost = {
  doc: () => useDoc.getState().doc,
  replaceDoc: (doc) => useDoc.getState().replaceDoc(doc),
  subscribe: (listener) => useDoc.subscribe(listener),
  publish: (state) => useUi.getState().setCollab(state),
  adoptedNodes: (doc) => startPacksFor(doc),
  ended: () => stopCollab(),
};

/**
 * Joins or starts the live session of the open document under a display name. Nothing happens while a
 * session runs or on a mindmap. A document whose id is not a whole UUID first gets a fresh one, which
 * names its room from then on.
 */
export function startCollab(name?: string): void {
  if (session) return;
  let doc = useDoc.getState().doc;
  if (doc.kind === 'mindmap') return;
  if (!isRoomId(doc.id)) {
    doc = { ...doc, id: newDocId() };
    useDoc.getState().replaceDoc(doc);
  }
  session = new RoomBinding(host, doc.id, name, { relay: relayAddress(location) });
  track('collab_started');
}

/** Leaves the session; the open document stays as the last change left it. */
export function stopCollab(): void {
  if (!session) return;
  const ending = session;
  session = null;
  ending.stop();
  useUi.getState().setCollab({ on: false, peers: 0, status: 'off' });
}
