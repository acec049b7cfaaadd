import { createHash, randomBytes, randomUUID, scrypt, timingSafeEqual } from 'node:crypto';
import type { SiteData, StoredUser } from './siteData';

// Accounts and cookie sessions of the stand-in. Passwords are kept only as salted scrypt hashes.

const KEY_LENGTH = 64;
export const SESSION_COOKIE = 'vn_session';

function scryptHex(password: string, salt: Buffer): Promise<Buffer> {
  return new Promise((ok, fail) => scrypt(password, salt, KEY_LENGTH, (err, key) => (err ? fail(err) : ok(key))));
}

export async function hashPassword(password: string): Promise<string> {
  const salt = randomBytes(16);
  return `scrypt$${salt.toString('hex')}$${(await scryptHex(password, salt)).toString('hex')}`;
}

export async function checkPassword(password: string, stored: string): Promise<boolean> {
  const [kind, salt, hash] = stored.split('$');
  if (kind !== 'scrypt' || !salt || !hash) return false;
  const expected = Buffer.from(hash, 'hex');
  const actual = await scryptHex(password, Buffer.from(salt, 'hex'));
  return actual.length === expected.length && timingSafeEqual(actual, expected);
}

const tokenHash = (token: string) => createHash('sha256').update(token).digest('hex');

export function readCookie(header: string | undefined, name: string): string | null {
  for (const part of (header ?? '').split(';')) {
    const eq = part.indexOf('=');
    if (eq > 0 && part.slice(0, eq).trim() === name) return part.slice(eq + 1).trim();
  }
  return null;
}

export function sessionUser(data: SiteData, cookieHeader: string | undefined): StoredUser | null {
  const token = readCookie(cookieHeader, SESSION_COOKIE);
  if (!token) return null;
  const id = data.sessions[tokenHash(token)];
  return (id && data.users.find((u) => u.id === id)) || null;
}

/** Opens a session for the user; answers the Set-Cookie header value. */
export function openSession(data: SiteData, user: StoredUser): string {
  const token = randomBytes(32).toString('hex');
  data.sessions[tokenHash(token)] = user.id;
  return `${SESSION_COOKIE}=${token}; Path=/; HttpOnly; SameSite=Lax`;
}

export function closeSession(data: SiteData, cookieHeader: string | undefined): string {
  const token = readCookie(cookieHeader, SESSION_COOKIE);
  if (token) delete data.sessions[tokenHash(token)];
  return `${SESSION_COOKIE}=; Path=/; HttpOnly; SameSite=Lax; Max-Age=0`;
}

export const normalEmail = (email: string) => email.trim().toLowerCase();

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
export const MIN_PASSWORD = 8;

export type Outcome<T> = { ok: true; value: T } | { ok: false; status: number; error: string };

function field(body: unknown, key: string): unknown {
  return body && typeof body === 'object' ? (body as Record<string, unknown>)[key] : undefined;
}

export async function signUp(data: SiteData, body: unknown): Promise<Outcome<StoredUser>> {
  const email = field(body, 'email');
  const password = field(body, 'password');
  const name = field(body, 'name');
  if (typeof email !== 'string' || !EMAIL.test(email.trim())) return { ok: false, status: 400, error: 'please enter a valid email address' };
  if (typeof password !== 'string' || password.length < MIN_PASSWORD)
    return { ok: false, status: 400, error: `the password needs at least ${MIN_PASSWORD} characters` };
  if (name !== undefined && typeof name !== 'string') return { ok: false, status: 400, error: 'the name must be text' };
  const address = normalEmail(email);
  if (data.users.some((u) => u.email === address)) return { ok: false, status: 409, error: 'an account with this email already exists' };
  const user: StoredUser = {
    id: randomUUID(),
    email: address,
    verified: false,
    passwordHash: await hashPassword(password),
    createdAt: new Date().toISOString(),
  };
  if (typeof name === 'string' && name.trim() !== '') user.name = name.trim();
  data.users.push(user);
  return { ok: true, value: user };
}

export async function logIn(data: SiteData, body: unknown): Promise<Outcome<StoredUser>> {
  const email = field(body, 'email');
  const password = field(body, 'password');
  if (typeof email !== 'string' || typeof password !== 'string') return { ok: false, status: 400, error: 'email and password are required' };
  const user = data.users.find((u) => u.email === normalEmail(email));
  // The same answer, and the same work, whether or not the address is known.
  const matches = await checkPassword(password, user?.passwordHash ?? `scrypt$00$${'00'.repeat(KEY_LENGTH)}`);
  if (!user || !matches) return { ok: false, status: 401, error: 'wrong email or password' };
  return { ok: true, value: user };
}

/** What "/api/me" says of a user. */
export function publicUser(user: StoredUser) {
  return { id: user.id, email: user.email, ...(user.name ? { name: user.name } : {}), verified: user.verified };
}
