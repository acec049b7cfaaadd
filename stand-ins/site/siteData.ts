import { mkdirSync, readFileSync } from 'node:fs';
import { rename, writeFile } from 'node:fs/promises';
import { dirname } from 'node:path';

// Everything the stand-in keeps, in one JSON file. Nothing here ever builds a path from a user's input:
// accounts, sessions and documents are entries inside that file.

export interface StoredUser {
  id: string;
  email: string;
  name?: string;
  verified: boolean;
  /** "scrypt$<salt hex>$<hash hex>". */
  passwordHash: string;
  /** ISO time of the sign-up; absent for accounts stored before it was kept. */
  createdAt?: string;
}

/** One usage event as "/api/track" received it. */
export interface StoredEvent {
  name: string;
  at: string;
  userId?: string;
  meta?: Record<string, unknown>;
}

export interface StoredPost {
  id: string;
  title: string;
  slug: string;
  tags: string;
  author: string;
  description: string;
  cover: string;
  content_md: string;
  published: boolean;
  views: number;
  updated_at: string;
  published_at?: string;
}

export interface AuditRecord {
  created_at: string;
  admin_email: string;
  action: string;
  target?: string;
  detail?: string;
}

export interface Subscriber {
  email: string;
  source: string;
  created_at: string;
  unsubscribed_at?: string;
}

export interface CloudDoc {
  doc: Record<string, unknown>;
  folderId: string | null;
  modifiedAt: string;
  /** When the server first stored it. */
  createdAt?: string;
}

export interface CloudFolder {
  id: string;
  name: string;
  parentId: string | null;
}

export interface SiteData {
  users: StoredUser[];
  /** Session token hashes (sha-256 hex) to user ids; the tokens themselves are never stored. */
  sessions: Record<string, string>;
  /** Per user id, per document id. */
  docs: Record<string, Record<string, CloudDoc>>;
  folders: Record<string, CloudFolder[]>;
  events: StoredEvent[];
  posts: StoredPost[];
  audit: AuditRecord[];
  subscribers: Subscriber[];
}

const empty = (): SiteData => ({ users: [], sessions: {}, docs: {}, folders: {}, events: [], posts: [], audit: [], subscribers: [] });

/** Reads the data file; a missing file is an empty site, a damaged one is an error rather than a silent wipe. */
export function loadSiteData(file: string): SiteData {
  let text: string;
  try {
    text = readFileSync(file, 'utf8');
  } catch (err) {
    if ((err as NodeJS.ErrnoException).code === 'ENOENT') return empty();
    throw err;
  }
  const data = JSON.parse(text) as SiteData;
  // Plain objects read from JSON are looked up by outside keys: give them no prototype.
  const bare = <T>(o: Record<string, T>) => Object.assign(Object.create(null) as Record<string, T>, o);
  return {
    users: data.users ?? [],
    sessions: bare(data.sessions ?? {}),
    docs: bare(Object.fromEntries(Object.entries(data.docs ?? {}).map(([k, v]) => [k, bare(v)]))),
    folders: bare(data.folders ?? {}),
    events: data.events ?? [],
    posts: data.posts ?? [],
    audit: data.audit ?? [],
    subscribers: data.subscribers ?? [],
  };
}

/**
 * Writes the data file after changes. Writes never overlap: a change made while one is running is
 * written by the next one, which every waiting caller shares. Each write replaces the file at once.
 */
export function dataWriter(file: string, data: SiteData): () => Promise<void> {
  mkdirSync(dirname(file), { recursive: true });
  let running: Promise<void> | null = null;
  let next: Promise<void> | null = null;
  const writeOnce = async () => {
    const temp = `${file}.tmp`;
    await writeFile(temp, JSON.stringify(data));
    await rename(temp, file);
  };
  return function persist(): Promise<void> {
    if (next) return next;
    if (!running) {
      running = writeOnce().finally(() => {
        running = null;
      });
      return running;
    }
    next = running.then(() => {
      next = null;
      return persist();
    });
    return next;
  };
}
