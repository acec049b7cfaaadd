// The lab agent's address and the one way to reach it.

/** Plain HTTP to the agent on the IPv4 loopback interface. */
export const LAB_API = 'http://127.0.0.1:7099/api';

/**
 * One request to the agent. Every request carries the JSON content type (GET included, so the
 * browser preflights each one); a reply that is not 2xx fails with `<path>: <status>`, and a 2xx
 * reply whose body is not JSON fails too. No credentials, no timeout.
 */
export async function labFetch(path: string, options: { method?: 'GET' | 'POST'; body?: string } = {}): Promise<unknown> {
  const res = await fetch(LAB_API + path, {
    method: options.method ?? 'GET',
    headers: { 'Content-Type': 'application/json' },
    body: options.body,
    credentials: 'omit',
  });
  if (!res.ok) throw new Error(`${path}: ${res.status}`);
  return JSON.parse(await res.text());
}
