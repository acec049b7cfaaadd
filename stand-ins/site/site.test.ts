import { afterEach, describe, expect, test, vi } from 'vitest';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { readFile } from 'node:fs/promises';
import { startSite, type RunningSite, type SiteOptions } from './server';
import { client, signedUp } from './testClient';

// scrypt is slow on purpose: on a busy machine a sign-up and sign-in take seconds.
vi.setConfig({ testTimeout: 30_000 });

const running: RunningSite[] = [];
afterEach(async () => {
  await Promise.all(running.splice(0).map((s) => s.close()));
});

async function site(options: SiteOptions = {}) {
  const s = await startSite({ root: __dirname, ...options });
  running.push(s);
  return s;
}

const doc = (id: string, name = 'd') => ({ docVersion: 1, id, name, nodes: {}, edges: {} });

describe('accounts', () => {
  test('sign-up opens an HttpOnly, SameSite=Lax session; sign-out ends it; the password is never kept', async () => {
    const s = await site();
    const c = client(s);
    expect((await c.call('GET', '/api/me')).json).toEqual({ user: null, isAdmin: false });
    const up = await c.call('POST', '/api/auth/signup', { email: 'Ann@Example.com', password: 'correct horse', name: 'Ann' });
    expect(up.status).toBe(201);
    expect(up.headers.get('set-cookie')).toMatch(/HttpOnly/);
    expect(up.headers.get('set-cookie')).toMatch(/SameSite=Lax/);
    expect((await c.call('GET', '/api/me')).json).toMatchObject({ user: { email: 'ann@example.com', name: 'Ann', verified: false }, isAdmin: false });

    expect((await c.call('POST', '/api/auth/logout', {})).status).toBe(200);
    expect((await c.call('GET', '/api/me')).json.user).toBeNull();
    expect((await c.call('POST', '/api/auth/login', { email: 'ann@example.com', password: 'wrong one' })).json).toEqual({ error: 'wrong email or password' });
    expect((await c.call('POST', '/api/auth/login', { email: 'nobody@example.com', password: 'wrong one' })).status).toBe(401);
    expect((await c.call('POST', '/api/auth/login', { email: 'ann@example.com', password: 'correct horse' })).status).toBe(200);
    expect((await c.call('GET', '/api/me')).json.user.email).toBe('ann@example.com');

    // Every change is written before its answer.
    const stored = await readFile(s.dataFile, 'utf8');
    expect(stored).not.toContain('correct horse');
    expect(stored).toMatch(/"passwordHash":"scrypt\$[0-9a-f]{32}\$[0-9a-f]{128}"/);
    expect(JSON.stringify(s.received)).not.toContain('correct horse');
  });

  test.each([
    ['a malformed address', { email: 'no-at-sign', password: 'long enough' }, 400, 'please enter a valid email address'],
    ['a short password', { email: 'a@b.co', password: 'short' }, 400, 'the password needs at least 8 characters'],
    ['no body', undefined, 400, 'please enter a valid email address'],
  ])('sign-up refuses %s with its error text', async (_, body, status, error) => {
    const s = await site();
    const res = await client(s).call('POST', '/api/auth/signup', body ?? {});
    expect(res).toMatchObject({ status, json: { error } });
  });

  test('a second account with the same address is refused', async () => {
    const s = await site();
    await signedUp(s, 'ann@example.com');
    expect((await client(s).call('POST', '/api/auth/signup', { email: 'ANN@example.com', password: 'long enough' })).status).toBe(409);
  });

  test('administrators come from the configuration only', async () => {
    const s = await site({ admins: ['boss@example.com'] });
    const boss = await signedUp(s, 'boss@example.com');
    expect((await boss.call('GET', '/api/me')).json.isAdmin).toBe(true);
    const c = client(s);
    await c.call('POST', '/api/auth/signup', { email: 'me@example.com', password: 'long enough', isAdmin: true });
    expect((await c.call('GET', '/api/me')).json).toMatchObject({ isAdmin: false });
    expect((await c.call('GET', '/api/me')).json.user).not.toHaveProperty('isAdmin');
  });

  test('providers, their redirects, resend and e-mail confirmation', async () => {
    const s = await site({ providers: { github: true } });
    const c = await signedUp(s, 'ann@example.com');
    expect((await c.call('GET', '/api/auth/providers')).json).toEqual({ google: false, github: true });
    expect((await c.call('GET', '/api/auth/google')).status).toBe(404);
    const gh = await c.call('GET', '/api/auth/github');
    expect(gh.status).toBe(302);
    expect(gh.headers.get('location')).toMatch(/^https:\/\/github\.com\//);
    expect((await c.call('POST', '/api/auth/resend', {})).json).toEqual({ ok: true, sent: true });
    await s.verifyEmail('ann@example.com');
    expect((await c.call('GET', '/api/me')).json.user.verified).toBe(true);
    expect((await client(s).call('POST', '/api/auth/resend', {})).status).toBe(401);
  });

  test('bodies that are not JSON or too large get a clear 4xx', async () => {
    const s = await site();
    const c = client(s);
    expect(await c.call('POST', '/api/auth/login', undefined, '{not json')).toMatchObject({ status: 400, json: { error: 'the body is not JSON' } });
    const big = JSON.stringify({ email: 'a@b.co', password: 'x'.repeat(5 << 20) });
    expect((await c.call('POST', '/api/auth/login', undefined, big)).status).toBe(413);
  });
});

describe('cloud library', () => {
  test('needs a session', async () => {
    const s = await site();
    expect(await client(s).call('GET', '/api/docs/')).toMatchObject({ status: 401, json: { error: 'not signed in' } });
    expect((await client(s).call('PUT', '/api/docs/x', { doc: doc('x') })).status).toBe(401);
  });

  test('two users never see, overwrite or delete each other\'s documents, whatever id is sent', async () => {
    const s = await site();
    const ann = await signedUp(s, 'ann@example.com');
    const bob = await signedUp(s, 'bob@example.com');
    await ann.call('PUT', '/api/docs/shared-id', { doc: doc('shared-id', 'Ann’s'), folderId: 'f1' });
    await ann.call('PUT', '/api/docs/folders/all', { folders: [{ id: 'f1', name: 'Work', parentId: null }] });

    expect((await bob.call('GET', '/api/docs/')).json).toEqual({ docs: [], folders: [] });
    expect((await bob.call('GET', '/api/docs/shared-id')).status).toBe(404);
    expect((await bob.call('DELETE', '/api/docs/shared-id')).status).toBe(404);
    await bob.call('PUT', '/api/docs/shared-id', { doc: doc('shared-id', 'Bob’s') });
    await bob.call('PUT', '/api/docs/folders/all', { folders: [] });

    expect((await ann.call('GET', '/api/docs/shared-id')).json.doc.name).toBe('Ann’s');
    expect((await ann.call('GET', '/api/docs/')).json.folders).toEqual([{ id: 'f1', name: 'Work', parentId: null }]);
    expect((await bob.call('GET', '/api/docs/shared-id')).json.doc.name).toBe('Bob’s');
  });

  test('an encoded "folders/all" is a document id; PUT keeps the folder when none is sent; unchanged PUTs keep the time', async () => {
    const s = await site();
    const c = await signedUp(s, 'ann@example.com');
    const odd = encodeURIComponent('folders/all');
    expect((await c.call('PUT', `/api/docs/${odd}`, { doc: doc('folders/all') })).status).toBe(200);
    expect((await c.call('GET', `/api/docs/${odd}`)).json.doc.id).toBe('folders/all');
    expect((await c.call('GET', '/api/docs/')).json.folders).toEqual([]);

    await c.call('PUT', '/api/docs/a', { doc: doc('a'), folderId: 'f1' });
    const time = async () => (await c.call('GET', '/api/docs/')).json.docs.find((d: { id: string }) => d.id === 'a');
    const first = await time();
    expect(first).toMatchObject({ folderId: 'f1', name: 'd' });
    expect((await c.call('PUT', '/api/docs/a', { doc: doc('a') })).json.changed).toBe(false);
    expect(await time()).toEqual(first);
    await c.call('PUT', '/api/docs/a', { doc: doc('a'), folderId: null });
    const moved = await time();
    expect(moved.folderId).toBeNull();
    expect(Date.parse(moved.modifiedAt)).toBeGreaterThan(Date.parse(first.modifiedAt));
    await c.call('PUT', '/api/docs/a', { doc: doc('a', 'renamed') });
    expect(Date.parse((await time()).modifiedAt)).toBeGreaterThan(Date.parse(moved.modifiedAt));
  });

  test.each([
    ['a body without doc', '/api/docs/a', { folderId: null }, 'the body needs a "doc" object'],
    ['a doc whose id differs from the address', '/api/docs/a', { doc: doc('b') }, 'the document id does not match the address'],
    ['a folder id that is not text', '/api/docs/a', { doc: doc('a'), folderId: 3 }, '"folderId" must be a folder id or null'],
    ['folders without a list', '/api/docs/folders/all', { folders: 'x' }, 'the body needs a "folders" list'],
    ['a folder without a name', '/api/docs/folders/all', { folders: [{ id: 'f', parentId: null }] }, 'each folder needs a text "id", a text "name" and a "parentId" (text or null)'],
  ])('refuses %s', async (_, path, body, error) => {
    const s = await site();
    const c = await signedUp(s, 'ann@example.com');
    expect(await c.call('PUT', path, body)).toMatchObject({ status: 400, json: { error } });
  });

  test('a restart keeps accounts, sessions, documents and folders', async () => {
    const first = await site();
    const c = await signedUp(first, 'ann@example.com');
    await c.call('PUT', '/api/docs/a', { doc: doc('a', 'kept'), folderId: 'f1' });
    await c.call('PUT', '/api/docs/folders/all', { folders: [{ id: 'f1', name: 'Work', parentId: null }] });
    const before = (await c.call('GET', '/api/docs/')).json;
    await first.close({ keepData: true });
    running.splice(running.indexOf(first), 1);

    const again = await site({ dataFile: first.dataFile });
    const same = client(again);
    const c2 = { call: (m: string, p: string, b?: unknown) => fetch(again.url + p, { method: m, headers: { cookie: c.cookie() }, body: b === undefined ? undefined : JSON.stringify(b) }).then((r) => r.json()) };
    expect(await c2.call('GET', '/api/docs/')).toEqual(before);
    expect((await c2.call('GET', '/api/docs/a')).doc.name).toBe('kept');
    expect((await same.call('POST', '/api/auth/login', { email: 'ann@example.com', password: 'long enough' })).status).toBe(200);
  });
});

test('a site removes the data folder it made when it closes, unless it is kept for a restart; the process ends with none left', () => {
  // Run in a child process, whose end is part of what is checked.
  const script = `(async () => {
    const { startSite } = require(${JSON.stringify(join(__dirname, 'server.ts'))});
    const { existsSync } = require('node:fs');
    const closed = await startSite();
    await closed.close();
    const first = await startSite();
    await first.close({ keepData: true });
    const restarted = await startSite({ dataFile: first.dataFile });
    const keptForRestart = existsSync(first.dataFile);
    await restarted.close();
    const neverClosed = await startSite();
    console.log(JSON.stringify({
      removedOnClose: !existsSync(closed.dataFile), keptForRestart, removedAfterRestart: !existsSync(first.dataFile),
      neverClosed: neverClosed.dataFile,
    }));
    process.exit(0);
  })()`;
  const out = JSON.parse(execFileSync(process.execPath, ['--import', 'tsx', '-e', script], { encoding: 'utf8' }));
  expect(out).toMatchObject({ removedOnClose: true, keptForRestart: true, removedAfterRestart: true });
  expect(existsSync(out.neverClosed)).toBe(false);
});
