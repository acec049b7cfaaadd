/**
 * One request to the site's admin API with the page's credentials. The reply is read as JSON whatever its
 * status (a reply that is not JSON fails); a non-2xx reply fails with its `error`, else "HTTP " and the status.
 */
export async function adminApi<T = unknown>(url: string, options: RequestInit = {}): Promise<T> {
  const res = await fetch(url, { credentials: 'same-origin', ...options });
  const body: unknown = await res.json();
  if (!res.ok) {
    const error = body && typeof body === 'object' ? (body as { error?: unknown }).error : undefined;
    throw new Error(typeof error === 'string' && error !== '' ? error : `HTTP ${res.status}`);
  }
  return body as T;
}

/** The message of a failure, or `fallback` when it has none. */
export const errorMessage = (err: unknown, fallback: string) => (err instanceof Error && err.message ? err.message : fallback);
