import { expect } from 'vitest';
import type { RunningSite } from './server';

/** One browser's view of the site: it keeps the session cookie as a browser would. */
export function client(s: RunningSite) {
  let cookie = '';
  const call = async (method: string, path: string, body?: unknown, raw?: string) => {
    const res = await fetch(s.url + path, {
      method,
      headers: { ...(cookie ? { cookie } : {}), ...(body !== undefined || raw ? { 'content-type': 'application/json' } : {}) },
      body: raw ?? (body === undefined ? undefined : JSON.stringify(body)),
      redirect: 'manual',
    });
    const set = res.headers.get('set-cookie');
    if (set) cookie = set.split(';')[0].endsWith('=') ? '' : set.split(';')[0];
    const text = await res.text();
    return { status: res.status, json: text ? JSON.parse(text) : null, headers: res.headers };
  };
  return { call, cookie: () => cookie };
}

export async function signedUp(s: RunningSite, email: string) {
  const c = client(s);
  expect((await c.call('POST', '/api/auth/signup', { email, password: 'long enough', name: 'Ann' })).status).toBe(201);
  return c;
}

