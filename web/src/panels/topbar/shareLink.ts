import { newDocId, type Document } from '@vantrel/document';
import { track } from '../../shared/usage';
import { tell } from '../../shared/prompt';
import { useDoc } from '../../store/useDoc';

export const SHARE_TITLE = 'Share link';
export const SHARE_FAILED = 'could not create link';
export const SHARE_COPIED = 'Read-only link copied to clipboard';
export const COPY_BY_HAND = 'Copy this link';

/** The share path's own rule (`/s/<token>`), so a link we build is one the router opens. */
const TOKEN = /^[A-Za-z0-9_-]+$/;

/**
 * What is posted: a copy under a fresh id. The document id also names its live-collaboration room,
 * so sharing the original id would let a reader of the read-only link join the owner's room.
 */
export function shareSnapshot(doc: Document, freshId: () => string = newDocId): { docId: string; doc: Document } {
  const id = freshId();
  return { docId: id, doc: { ...doc, id } };
}

export type ShareOutcome = { ok: true; link: string } | { ok: false; error: string };

/** Posts the snapshot and turns the reply into the read-only link or the text to show instead. */
export async function requestShareLink(doc: Document, origin: string, post: typeof fetch = fetch): Promise<ShareOutcome> {
  let status: boolean;
  let body: unknown;
  try {
    const res = await post('/api/share/', {
      method: 'POST',
      credentials: 'same-origin',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(shareSnapshot(doc)),
    });
    status = res.ok;
    body = await res.json();
  } catch {
    return { ok: false, error: SHARE_FAILED };
  }
  const reply = (typeof body === 'object' && body !== null ? body : {}) as { token?: unknown; error?: unknown };
  if (status && typeof reply.token === 'string' && TOKEN.test(reply.token)) {
    return { ok: true, link: `${origin}/s/${reply.token}` };
  }
  return { ok: false, error: typeof reply.error === 'string' && reply.error !== '' ? reply.error : SHARE_FAILED };
}

/**
 * Writes a link to the system clipboard and shows it: under `copied` when the write succeeded, else
 * under "Copy this link", so nobody is told a link was copied that was not.
 */
export async function showCopiedLink(link: string, copied: string, body = link): Promise<void> {
  const written = await navigator.clipboard
    ?.writeText(link)
    .then(() => true)
    .catch(() => false);
  await tell(written ? copied : COPY_BY_HAND, body);
}

/** File ▸ Share link for the open document. */
export async function shareOpenDocument(): Promise<void> {
  const outcome = await requestShareLink(useDoc.getState().doc, location.origin);
  if (!outcome.ok) return tell(SHARE_TITLE, outcome.error);
  track('share_created');
  await showCopiedLink(outcome.link, SHARE_COPIED);
}
