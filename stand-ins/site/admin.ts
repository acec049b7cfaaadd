import { join, dirname } from 'node:path';
import { blogApi, type Reply, type SiteFile } from './blog';
import type { CloudDoc, SiteData, StoredUser } from './siteData';

// The admin API under "/api/admin/": statistics, users, cloud diagrams, the audit trail, the newsletter and
// (through blog.ts) the blog. Every request is checked here: 401 without a session, 403 for anyone who is
// not an administrator, whatever the route. Each action that changes something or shows a user's
// content is written to the audit trail.

/** Event names "/api/track" keeps; anything else is dropped, so the counts hold no free-form data. */
export const TRACKED_EVENTS = new Set([
  'landing_view', 'editor_opened', 'diagram_started', 'verify_run', 'ai_review', 'ai_discuss', 'ai_draft',
  'export', 'pack_enabled', 'template_opened', 'share_created', 'flow_created',
]);
const DAY_MS = 86_400_000;
const AUDIT_KEPT = 1000;
const AUDIT_SHOWN = 200;

const fail = (status: number, error: string): Reply => ({ status, body: { error } });
const isObject = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

export interface AdminOptions {
  data: SiteData;
  admins: Set<string>;
  persist: () => Promise<void>;
  /** The served build's folder: the templates behind "/templates/featured.json". */
  root: string;
  dataFile: string;
  shareCount: () => number;
}

export interface Admin {
  api(method: string, path: string, search: URLSearchParams, body: unknown, user: StoredUser | null): Promise<Reply>;
  /** Keeps one POST "/api/track" body when its name is allowlisted. */
  recordEvent(body: unknown, user: StoredUser | null): Promise<void>;
  siteFile(path: string): Promise<SiteFile | null>;
  setCovers(pool: Record<string, string>): void;
  addSubscriber(email: string, source?: string, unsubscribed?: boolean): Promise<void>;
}

const countBy = <T>(items: T[], key: (item: T) => string | null) => {
  const counts = new Map<string, number>();
  for (const item of items) {
    const k = key(item);
    if (k !== null) counts.set(k, (counts.get(k) ?? 0) + 1);
  }
  return [...counts].sort((a, b) => b[1] - a[1]).map(([k, count]) => ({ k, count }));
};

const metaText = (name: string) => (e: { meta?: Record<string, unknown> }) => {
  const v = e.meta?.[name];
  return typeof v === 'string' && v !== '' ? v : null;
};

/** The five signals of a diagram that someone is seriously working on, and its score. */
export function seriousness(entry: CloudDoc) {
  const doc = entry.doc as Record<string, unknown> & { nodes?: Record<string, Record<string, unknown>> };
  const nodes = Object.values(isObject(doc.nodes) ? doc.nodes : {});
  const created = typeof entry.createdAt === 'string' ? entry.createdAt : '';
  const signals = {
    substantial: nodes.length > 5,
    purposes: (typeof doc.purpose === 'string' && doc.purpose.trim() !== '') || nodes.some((n) => typeof n.notes === 'string' && n.notes.trim() !== ''),
    contracts: nodes.some((n) => isObject(n.contract) && Object.keys(n.contract).length > 0),
    flows: isObject(doc.flows) && Object.keys(doc.flows).length > 0,
    multiDay: created !== '' && created.slice(0, 10) !== entry.modifiedAt.slice(0, 10),
  };
  return { signals, score: Object.values(signals).filter(Boolean).length };
}

export function adminApi(options: AdminOptions): Admin {
  const { data, admins, persist } = options;
  const blog = blogApi(data, { root: options.root, uploads: join(dirname(options.dataFile), 'uploads'), persist });
  const isAdmin = (u: StoredUser) => admins.has(u.email);
  const ownerDocs = (u: StoredUser) => Object.entries(data.docs[u.id] ?? {});

  const audit = (admin: StoredUser, action: string, target?: string, detail?: string) => {
    data.audit.push({
      created_at: new Date().toISOString(),
      admin_email: admin.email,
      action,
      ...(target !== undefined ? { target } : {}),
      ...(detail !== undefined ? { detail } : {}),
    });
    if (data.audit.length > AUDIT_KEPT) data.audit.splice(0, data.audit.length - AUDIT_KEPT);
  };

  const stats = (days: number) => {
    const now = Date.now();
    const since = new Date(now - days * DAY_MS).toISOString();
    const events = data.events.filter((e) => e.at >= since);
    const users = data.users.filter((u) => (u.createdAt ?? '') >= since);
    const allDocs = data.users.flatMap(ownerDocs).map(([, entry]) => entry);
    const newDocs = allDocs.filter((d) => (d.createdAt ?? '') >= since);
    const weekAgo = new Date(now - 7 * DAY_MS).toISOString();

    const eventTotals = countBy(events, (e) => e.name).map(({ k, count }) => ({ name: k, count }));
    if (users.length > 0) eventTotals.push({ name: 'signup', count: users.length });

    const byDay = new Map<string, Record<string, number>>();
    const bump = (at: string | undefined, column: string) => {
      if (!at) return;
      const row = byDay.get(at.slice(0, 10)) ?? {};
      row[column] = (row[column] ?? 0) + 1;
      byDay.set(at.slice(0, 10), row);
    };
    for (const e of events) bump(e.at, e.name);
    for (const u of users) bump(u.createdAt, 'accounts');
    for (const d of newDocs) bump(d.createdAt, 'diagrams');
    const report = [...byDay].sort((a, b) => b[0].localeCompare(a[0])).map(([day, counts]) => ({ day, ...counts }));

    return {
      totals: {
        users: data.users.length,
        verified: data.users.filter((u) => u.verified).length,
        active7: data.users.filter((u) => ownerDocs(u).some(([, d]) => d.modifiedAt >= weekAgo)).length,
        docs: allDocs.length,
        shares: options.shareCount(),
      },
      window: days,
      eventTotals,
      report,
      aiByProvider: countBy(events.filter((e) => e.name.startsWith('ai_')), metaText('provider')),
      exportsByFormat: countBy(events.filter((e) => e.name === 'export'), metaText('format')),
      packsByVendor: countBy(events.filter((e) => e.name === 'pack_enabled'), metaText('vendor')),
      // The stand-in has no address-to-country lookup: no visit carries a country.
      countries: [],
    };
  };

  const userRow = (u: StoredUser) => {
    const docs = ownerDocs(u);
    const times = [u.createdAt ?? '', ...docs.map(([, d]) => d.modifiedAt), ...data.events.filter((e) => e.userId === u.id).map((e) => e.at)];
    return {
      id: u.id,
      email: u.email,
      ...(u.name ? { name: u.name } : {}),
      isAdmin: isAdmin(u),
      verified: u.verified,
      createdAt: u.createdAt ?? '',
      lastActive: times.reduce((a, b) => (b > a ? b : a), ''),
      docCount: docs.length,
      aiCalls: data.events.filter((e) => e.userId === u.id && e.name.startsWith('ai_')).length,
    };
  };

  const docRow = (u: StoredUser, id: string, entry: CloudDoc) => {
    const doc = entry.doc;
    const count = (key: string) => (isObject(doc[key]) ? Object.keys(doc[key] as object).length : 0);
    return {
      id,
      name: typeof doc.name === 'string' ? doc.name : '',
      owner: u.email,
      ownerId: u.id,
      kind: doc.kind === 'mindmap' ? 'mindmap' : 'architecture',
      createdAt: entry.createdAt ?? '',
      modifiedAt: entry.modifiedAt,
      nodeCount: count('nodes'),
      edgeCount: count('edges'),
      ...seriousness(entry),
    };
  };

  const deleteUser = (target: StoredUser) => {
    data.users.splice(data.users.indexOf(target), 1);
    for (const [hash, id] of Object.entries(data.sessions)) if (id === target.id) delete data.sessions[hash];
    delete data.docs[target.id];
    delete data.folders[target.id];
  };

  const decode = (raw: string) => {
    try {
      return decodeURIComponent(raw);
    } catch {
      return null;
    }
  };

  const route = async (admin: StoredUser, method: string, path: string, search: URLSearchParams, body: unknown): Promise<Reply> => {
    const key = `${method} ${path}`;
    if (key === 'GET /api/admin/stats') {
      const raw = search.get('days') ?? '30';
      const days = /^\d{1,3}$/.test(raw) ? Number(raw) : NaN;
      if (!(days >= 1 && days <= 365)) return fail(400, '"days" must be a whole number from 1 to 365');
      return { status: 200, body: stats(days) };
    }
    if (key === 'GET /api/admin/users') return { status: 200, body: { users: data.users.map(userRow) } };
    if (key === 'GET /api/admin/docs') {
      return { status: 200, body: { docs: data.users.flatMap((u) => ownerDocs(u).map(([id, entry]) => docRow(u, id, entry))) } };
    }
    if (key === 'GET /api/admin/audit') return { status: 200, body: { audit: data.audit.slice(-AUDIT_SHOWN).reverse() } };
    if (key === 'GET /api/admin/newsletter/subscribers') return { status: 200, body: { subscribers: data.subscribers } };
    if (key === 'POST /api/admin/newsletter/send') {
      const text = (k: string) => (isObject(body) && typeof body[k] === 'string' ? (body[k] as string).trim() : '');
      const subject = text('subject');
      const url = text('url');
      if (!subject || !url) return fail(400, 'a broadcast needs a subject and the post’s address');
      if (!/^https?:\/\/\S+$/.test(url)) return fail(400, 'the post’s address must be an http(s) address');
      // No mail leaves the stand-in: every active subscriber counts as sent.
      const sent = data.subscribers.filter((s) => !s.unsubscribed_at).length;
      audit(admin, 'newsletter.send', url, `${subject} · sent ${sent}`);
      await persist();
      return { status: 200, body: { sent, skipped: 0 } };
    }

    const userPath = /^\/api\/admin\/users\/([^/]+)(\/resend-verification)?$/.exec(path);
    if (userPath) {
      const id = decode(userPath[1]);
      const target = data.users.find((u) => u.id === id);
      if (!target) return fail(404, 'no such user');
      if (userPath[2] && method === 'POST') {
        audit(admin, 'user.resend-verification', target.email);
        await persist();
        // No mail leaves the stand-in; the audit trail shows that one was asked for.
        return { status: 200, body: { ok: true, sent: !target.verified } };
      }
      if (!userPath[2] && method === 'DELETE') {
        if (isAdmin(target)) return fail(403, 'administrators cannot be deleted');
        const docs = ownerDocs(target).length;
        deleteUser(target);
        audit(admin, 'user.delete', target.email, `${docs} cloud diagram(s)`);
        await persist();
        return { status: 200, body: { ok: true } };
      }
      return fail(405, `${method} is not allowed here`);
    }

    // A cloud diagram is addressed by its record key, owner and id: ids repeat across users.
    const docPath = /^\/api\/admin\/docs\/([^/]+)\/([^/]+)$/.exec(path);
    if (docPath && method === 'GET') {
      const ownerId = decode(docPath[1]);
      const id = decode(docPath[2]);
      const owner = data.users.find((u) => u.id === ownerId);
      const entry = owner && id !== null ? data.docs[owner.id]?.[id] : undefined;
      if (!owner || !entry) return fail(404, 'no such diagram');
      audit(admin, 'doc.view', `${owner.email}/${id}`, typeof entry.doc.name === 'string' ? entry.doc.name : undefined);
      await persist();
      return { status: 200, body: { doc: entry.doc } };
    }

    if (path.startsWith('/api/admin/blog/')) {
      const reply = await blog.api(method, path.slice('/api/admin/blog'.length), body, new Date().toISOString());
      if (reply.audit) {
        audit(admin, reply.audit.action, reply.audit.target, reply.audit.detail);
        await persist();
      }
      return { status: reply.status, body: reply.body };
    }
    return fail(404, 'not found');
  };

  return {
    api: async (method, path, search, body, user) => {
      if (!user) return fail(401, 'not signed in');
      if (!isAdmin(user)) return fail(403, 'administrators only');
      return route(user, method, path, search, body);
    },

    recordEvent: async (body, user) => {
      if (!isObject(body) || typeof body.name !== 'string' || !TRACKED_EVENTS.has(body.name)) return;
      const meta: Record<string, unknown> = {};
      if (isObject(body.meta)) {
        for (const [k, v] of Object.entries(body.meta)) if (['string', 'number', 'boolean'].includes(typeof v)) meta[k] = v;
      }
      data.events.push({
        name: body.name,
        at: new Date().toISOString(),
        ...(user ? { userId: user.id } : {}),
        ...(Object.keys(meta).length ? { meta } : {}),
      });
      await persist();
    },

    siteFile: (path) => blog.siteFile(path),
    setCovers: (pool) => blog.setCovers(pool),
    addSubscriber: async (email, source = '', unsubscribed = false) => {
      data.subscribers.push({
        email,
        source,
        created_at: new Date().toISOString(),
        ...(unsubscribed ? { unsubscribed_at: new Date().toISOString() } : {}),
      });
      await persist();
    },
  };
}
