/**
 * One request to the site's API with the page's own credentials: GET without a body, POST with a JSON body.
 * The reply is parsed before its status is looked at, so a reply that is not JSON fails with the parser's
 * error whatever its status; a non-2xx reply fails with its `error` text, else "HTTP " and the status.
 */
export async function apiJson(path: string, body?: unknown): Promise<unknown> {
  const init: RequestInit = { credentials: 'same-origin' };
  if (body !== undefined) {
    init.method = 'POST';
    init.headers = { 'Content-Type': 'application/json' };
    init.body = JSON.stringify(body);
  }
  const res = await fetch(path, init);
  const reply: unknown = await res.json();
  if (!res.ok) {
    const error = reply && typeof reply === 'object' ? (reply as { error?: unknown }).error : undefined;
    throw new Error(typeof error === 'string' && error !== '' ? error : `HTTP ${res.status}`);
  }
  return reply;
}
