// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { usePrompt } from '../../shared/prompt';
import { makeDoc } from '../../store/testDoc';
import { requestShareLink, shareSnapshot, showCopiedLink, SHARE_FAILED } from './shareLink';

const doc = makeDoc({ id: 'owner-doc-id', name: 'payments' });
const ORIGIN = 'https://editor.example';

function replying(status: number, body: string) {
  return vi.fn<typeof fetch>(async () => new Response(body, { status, headers: { 'content-type': 'application/json' } }));
}

describe('share snapshot', () => {
  it('is a copy under one fresh id, so the owner’s room id never leaves', () => {
    const snap = shareSnapshot(doc, () => 'fresh-id');
    expect(snap).toEqual({ docId: 'fresh-id', doc: { ...doc, id: 'fresh-id' } });
    expect(doc.id).toBe('owner-doc-id');
  });
});

describe('requestShareLink', () => {
  it('posts the snapshot as JSON and builds the read-only link from the token', async () => {
    const post = replying(200, '{"token":"aB3_-x"}');
    expect(await requestShareLink(doc, ORIGIN, post)).toEqual({ ok: true, link: `${ORIGIN}/s/aB3_-x` });
    const [url, init] = post.mock.calls[0];
    expect(url).toBe('/api/share/');
    expect(init).toMatchObject({ method: 'POST', credentials: 'same-origin', headers: { 'Content-Type': 'application/json' } });
    const body = JSON.parse(String(init?.body));
    expect(body.docId).not.toBe(doc.id);
    expect(body.doc).toEqual({ ...doc, id: body.docId });
  });

  it.each([
    ['an error status with the server’s text', replying(413, '{"error":"diagram too large"}'), 'diagram too large'],
    ['an error status without text', replying(500, '{}'), SHARE_FAILED],
    ['a success without a token', replying(200, '{}'), SHARE_FAILED],
    ['a token the share path would not open', replying(200, '{"token":"../admin"}'), SHARE_FAILED],
    ['a token that is not text', replying(200, '{"token":42}'), SHARE_FAILED],
    ['a reply that is not JSON', replying(502, '<html>bad gateway</html>'), SHARE_FAILED],
    ['a reply of JSON null', replying(200, 'null'), SHARE_FAILED],
    ['no reply at all', vi.fn<typeof fetch>(async () => Promise.reject(new TypeError('offline'))), SHARE_FAILED],
  ])('reports %s', async (_case, post, error) => {
    expect(await requestShareLink(doc, ORIGIN, post)).toEqual({ ok: false, error });
  });
});

describe('showCopiedLink', () => {
  afterEach(() => vi.restoreAllMocks());

  it.each([
    ['a written link is announced as copied', () => Promise.resolve(), 'Read-only link copied to clipboard'],
    ['a refused write keeps the link on show to copy by hand', () => Promise.reject(new Error('denied')), 'Copy this link'],
  ])('%s', async (_case, write, title) => {
    vi.spyOn(navigator.clipboard, 'writeText').mockImplementation(write);
    const shown = showCopiedLink('https://x.example/s/abc', 'Read-only link copied to clipboard');
    await vi.waitFor(() => expect(usePrompt.getState().req).not.toBeNull());
    expect(usePrompt.getState().req).toMatchObject({ title, body: 'https://x.example/s/abc' });
    usePrompt.getState().finish(null);
    await shown;
  });
});
