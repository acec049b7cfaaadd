import { randomBytes } from 'node:crypto';
import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import { mkdtempSync, rmSync } from 'node:fs';
import { readFile, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { createCollabRelay } from './collabRelay';
import { closeSession, logIn, normalEmail, openSession, publicUser, sessionUser, signUp, type Outcome } from './accounts';
import { adminApi } from './admin';
import { deleteCloudDoc, getCloudDoc, listing, putCloudDoc, putFolders } from './cloudLibrary';
import { dataWriter, loadSiteData } from './siteData';

// A stand-in for the product site's server: it serves the built front end with the page-shell fallback
// and answers the API paths the front end calls (accounts with cookie sessions, the cloud library, usage
// events, the hosted AI, share links), recording what it receives without passwords. Loopback only.

export const DIST = resolve(__dirname, '../../web/dist');

const TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ico': 'image/vnd.microsoft.icon',
  '.txt': 'text/plain; charset=utf-8',
  '.md': 'text/markdown; charset=utf-8',
};

const SHARE_PATH = /^\/api\/share\/([^/]+)$/;
const SHARE_CREATE = '/api/share/';
// Matched on the raw path: an encoded "folders%2Fall" is a document id, never the folder route.
const FOLDERS_PATH = '/api/docs/folders/all';
const DOC_PATH = /^\/api\/docs\/([^/]+)$/;
const MAX_BODY = 4 << 20;

/** Where each single-sign-on provider's start sends the browser. */
const PROVIDER_STARTS = {
  google: 'https://accounts.google.com/o/oauth2/v2/auth',
  github: 'https://github.com/login/oauth/authorize',
} as const;

export interface ReceivedRequest {
  method: string;
  /** The path with its query. */
  path: string;
  body: unknown;
}

/** What a share id answers: a stored document, or an error status. */
export type ShareAnswer = { doc: unknown } | { status: number };

/** What creating a share answers: store it under a new token, or fail with a status and optional error text. */
export type ShareCreateAnswer = 'store' | { status: number; error?: string };

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

/** A fixed reply: a status and a JSON body (or, with `raw`, a body that is not JSON). */
export interface AiChatAnswer {
  status: number;
  body: unknown;
}
export type FixedAnswer = AiChatAnswer | { status: number; raw: string };

export interface SiteOptions {
  root?: string;
  shares?: Record<string, ShareAnswer>;
  /** Extra JSON files served at their paths before the build's own files, e.g. "/templates/assets/x.json". */
  files?: Record<string, unknown>;
  /** The answer of POST "/api/ai/chat"; 401 (no account session) by default. */
  aiChat?: AiChatAnswer;
  /** The one data file; by default a fresh one in a temporary folder (see `close`). Start again on it to restart. */
  dataFile?: string;
  /** E-mail addresses of the administrators. */
  admins?: string[];
  /** Which single-sign-on providers "/api/auth/providers" offers; none by default. */
  providers?: { google?: boolean; github?: boolean };
}

export interface RunningSite {
  url: string;
  dataFile: string;
  /** Every API request in arrival order, passwords replaced by "[hidden]". */
  received: ReceivedRequest[];
  /** Bodies of POST "/api/track". */
  tracked(): unknown[];
  setShare(id: string, answer: ShareAnswer): void;
  /** How POST "/api/share/" answers from now on: a new token (the default) or an error status. */
  setShareCreate(answer: ShareCreateAnswer): void;
  setAiChat(answer: AiChatAnswer): void;
  /** Answers "METHOD /api/path" with a fixed reply until set back to null. */
  setAnswer(route: string, answer: FixedAnswer | null): void;
  /** While down, every API request is cut off without a reply, as if no server listened. */
  setApiDown(down: boolean): void;
  /** The blog's pool of cover pictures from now on (name → SVG markup). */
  setCovers(pool: Record<string, string>): void;
  /** Adds a newsletter subscriber, active or already unsubscribed. */
  addSubscriber(email: string, source?: string, unsubscribed?: boolean): Promise<void>;
  /** The live-collaboration relay at "/collab/<room>": the rooms it holds; stop it (every connection
   * dropped, every room forgotten, new ones refused) and start it again, as a relay restart would. */
  relay: { rooms(): string[]; stop(): Promise<void>; start(): void };
  /** Marks an account's address as confirmed, as following the verification link would. */
  verifyEmail(email: string): Promise<void>;
  /** Stops the site. The temporary folder made for its data goes too, unless kept for a restart on `dataFile`. */
  close(options?: { keepData?: boolean }): Promise<void>;
}

class HttpError extends Error {
  constructor(
    readonly status: number,
    message: string,
  ) {
    super(message);
  }
}

function sendJson(res: ServerResponse, status: number, body: unknown, headers: Record<string, string> = {}) {
  res.writeHead(status, { 'content-type': 'application/json', ...headers });
  res.end(JSON.stringify(body));
}

async function readBody(req: IncomingMessage): Promise<unknown> {
  const chunks: Buffer[] = [];
  let size = 0;
  for await (const chunk of req) {
    size += (chunk as Buffer).length;
    if (size > MAX_BODY) throw new HttpError(413, `the body is larger than ${MAX_BODY} bytes`);
    chunks.push(chunk as Buffer);
  }
  const text = Buffer.concat(chunks).toString('utf8');
  if (text === '') return null;
  try {
    return JSON.parse(text);
  } catch {
    throw new HttpError(400, 'the body is not JSON');
  }
}

const withoutPassword = (body: unknown) =>
  body && typeof body === 'object' && 'password' in body ? { ...body, password: '[hidden]' } : body;

async function serveFile(root: string, path: string, res: ServerResponse) {
  const file = normalize(join(root, path));
  let target = join(root, 'index.html');
  if (file === root || file.startsWith(root + sep)) {
    const s = await stat(file).catch(() => null);
    if (s?.isFile()) target = file;
  }
  const body = await readFile(target);
  res.writeHead(200, { 'content-type': TYPES[extname(target)] ?? 'application/octet-stream' });
  res.end(body);
}

/** The stand-in's clock for cloud documents: ISO times that never repeat, so every change is later. */
function changeClock(): () => string {
  let last = 0;
  return () => {
    last = Math.max(Date.now(), last + 1);
    return new Date(last).toISOString();
  };
}

/**
 * The data folders made for sites started without a data file and not yet removed. A site removes its
 * folder when it closes (a site started again on the same file takes the folder over); the rest go when
 * the process ends.
 */
const madeFolders = new Set<string>();
const removeFolder = (folder: string) => {
  rmSync(folder, { recursive: true, force: true });
  madeFolders.delete(folder);
};

let exitHookAdded = false;

function freshDataFile(): string {
  const folder = mkdtempSync(join(tmpdir(), 'vantrel-site-'));
  if (!exitHookAdded) process.once('exit', () => madeFolders.forEach(removeFolder));
  exitHookAdded = true;
  madeFolders.add(folder);
  return join(folder, 'site.json');
}

export async function startSite(options: SiteOptions = {}): Promise<RunningSite> {
  const root = resolve(options.root ?? DIST);
  const shares = new Map(Object.entries(options.shares ?? {}));
  const received: ReceivedRequest[] = [];
  let shareCreate: ShareCreateAnswer = 'store';

  // POST "/api/share/" {docId, doc} → {token}; the document is then served at GET "/api/share/<token>".
  const createShare = (res: ServerResponse, body: unknown) => {
    if (shareCreate !== 'store') {
      const { status, error } = shareCreate;
      return sendJson(res, status, error === undefined ? {} : { error });
    }
    if (!isObject(body) || typeof body.docId !== 'string' || body.docId === '' || !isObject(body.doc)) {
      return sendJson(res, 400, { error: 'expected {docId, doc}' });
    }
    const token = randomBytes(12).toString('base64url');
    shares.set(token, { doc: body.doc });
    return sendJson(res, 200, { token });
  };
  const answers = new Map<string, FixedAnswer>();
  let apiDown = false;
  let aiChat: AiChatAnswer = options.aiChat ?? { status: 401, body: { error: 'not signed in' } };
  const dataFile = options.dataFile ?? freshDataFile();
  const data = loadSiteData(dataFile);
  const persist = dataWriter(dataFile, data);
  const admins = new Set((options.admins ?? []).map(normalEmail));
  const providers = { google: options.providers?.google === true, github: options.providers?.github === true };
  const now = changeClock();
  const admin = adminApi({ data, admins, persist, root, dataFile, shareCount: () => shares.size });

  const api = async (req: IncomingMessage, res: ServerResponse, rawPath: string, search = '') => {
    const method = req.method ?? 'GET';
    const body = method === 'POST' || method === 'PUT' ? await readBody(req) : null;
    received.push({ method, path: rawPath + search, body: withoutPassword(body) });
    const fixed = answers.get(`${method} ${rawPath}`);
    if (fixed) {
      if ('raw' in fixed) {
        res.writeHead(fixed.status, { 'content-type': 'text/plain' });
        return res.end(fixed.raw);
      }
      return sendJson(res, fixed.status, fixed.body);
    }
    const route = `${method} ${rawPath}`;
    const user = sessionUser(data, req.headers.cookie);
    if (rawPath.startsWith('/api/admin/')) {
      const reply = await admin.api(method, rawPath, new URLSearchParams(search), body, user);
      return sendJson(res, reply.status, reply.body);
    }

    const signIn = async (outcome: Outcome<{ id: string }>, status: number) => {
      if (!outcome.ok) return sendJson(res, outcome.status, { error: outcome.error });
      const cookie = openSession(data, data.users.find((u) => u.id === outcome.value.id)!);
      await persist();
      return sendJson(res, status, { ok: true }, { 'set-cookie': cookie });
    };

    switch (route) {
      case 'POST /api/track':
        await admin.recordEvent(body, user);
        return sendJson(res, 200, { ok: true });
      case 'POST /api/ai/chat':
        return sendJson(res, aiChat.status, aiChat.body);
      case `POST ${SHARE_CREATE}`:
        return createShare(res, body);
      case 'GET /api/me':
        return sendJson(res, 200, { user: user && publicUser(user), isAdmin: !!user && admins.has(user.email) });
      case 'GET /api/auth/providers':
        return sendJson(res, 200, providers);
      case 'POST /api/auth/signup':
        return signIn(await signUp(data, body), 201);
      case 'POST /api/auth/login':
        return signIn(await logIn(data, body), 200);
      case 'POST /api/auth/logout': {
        const cookie = closeSession(data, req.headers.cookie);
        await persist();
        return sendJson(res, 200, { ok: true }, { 'set-cookie': cookie });
      }
      case 'POST /api/auth/resend':
        if (!user) return sendJson(res, 401, { error: 'not signed in' });
        // No mail leaves the stand-in; the request log shows that a resend was asked for.
        return sendJson(res, 200, { ok: true, sent: !user.verified });
      case 'GET /api/auth/google':
      case 'GET /api/auth/github': {
        const provider = rawPath.endsWith('google') ? 'google' : 'github';
        if (!providers[provider]) return sendJson(res, 404, { error: `${provider} sign-in is not offered` });
        res.writeHead(302, { location: PROVIDER_STARTS[provider], 'content-type': 'application/json' });
        return res.end(JSON.stringify({ redirect: PROVIDER_STARTS[provider] }));
      }
    }

    if (rawPath === '/api/docs/' || rawPath === FOLDERS_PATH || DOC_PATH.test(rawPath)) {
      if (!user) return sendJson(res, 401, { error: 'not signed in' });
      if (route === 'GET /api/docs/') return sendJson(res, 200, listing(data, user.id));
      if (route === `PUT ${FOLDERS_PATH}`) {
        const put = putFolders(data, user.id, body);
        if (!put.ok) return sendJson(res, put.status, { error: put.error });
        await persist();
        return sendJson(res, 200, { ok: true, count: put.value.length });
      }
      const raw = DOC_PATH.exec(rawPath)?.[1];
      if (raw !== undefined) {
        let id: string;
        try {
          id = decodeURIComponent(raw);
        } catch {
          return sendJson(res, 400, { error: 'the document id is not valid URI encoding' });
        }
        if (method === 'GET') {
          const found = getCloudDoc(data, user.id, id);
          return found ? sendJson(res, 200, { doc: found.doc }) : sendJson(res, 404, { error: 'no such document' });
        }
        if (method === 'PUT') {
          const put = putCloudDoc(data, user.id, id, body, now);
          if (!put.ok) return sendJson(res, put.status, { error: put.error });
          if (put.value) await persist();
          return sendJson(res, 200, { ok: true, changed: put.value });
        }
        if (method === 'DELETE') {
          if (!deleteCloudDoc(data, user.id, id)) return sendJson(res, 404, { error: 'no such document' });
          await persist();
          return sendJson(res, 200, { ok: true });
        }
      }
      return sendJson(res, 405, { error: `${method} is not allowed here` });
    }

    const share = SHARE_PATH.exec(rawPath);
    if (share && method === 'GET') {
      const answer = shares.get(decodeURIComponent(share[1]));
      if (!answer) return sendJson(res, 404, { error: 'share not found' });
      if ('status' in answer) return sendJson(res, answer.status, { error: 'share unavailable' });
      return sendJson(res, 200, { doc: answer.doc });
    }
    return sendJson(res, 404, { error: 'not found' });
  };

  const handle = async (req: IncomingMessage, res: ServerResponse) => {
    const url = new URL(req.url ?? '/', 'http://stand-in');
    let path: string;
    try {
      path = decodeURIComponent(url.pathname);
    } catch {
      return sendJson(res, 400, { error: 'bad path' });
    }
    if (options.files && Object.hasOwn(options.files, path)) return sendJson(res, 200, options.files[path]);
    if (!url.pathname.startsWith('/api/')) {
      const own = req.method === 'GET' || req.method === 'HEAD' ? await admin.siteFile(path) : null;
      if (!own) return serveFile(root, path, res);
      res.writeHead(own.status ?? 200, own.headers);
      return res.end(own.body);
    }
    if (apiDown) return void res.destroy();
    return api(req, res, url.pathname, url.search);
  };

  const server: Server = createServer((req, res) => {
    handle(req, res).catch((err) => {
      const status = err instanceof HttpError ? err.status : 500;
      if (!res.headersSent) sendJson(res, status, { error: err instanceof Error ? err.message : String(err) });
      else res.destroy();
    });
  });
  const relay = createCollabRelay();
  server.on('upgrade', (req, socket, head) => {
    if (!relay.upgrade(req, socket, head)) socket.destroy();
  });
  await new Promise<void>((ok) => server.listen(0, '127.0.0.1', ok));
  const addr = server.address();
  if (!addr || typeof addr === 'string') throw new Error('the site stand-in has no address');

  return {
    url: `http://127.0.0.1:${addr.port}`,
    dataFile,
    received,
    tracked: () => received.filter((r) => r.path === '/api/track').map((r) => r.body),
    setShare: (id, answer) => void shares.set(id, answer),
    setShareCreate: (answer) => void (shareCreate = answer),
    setAiChat: (answer) => {
      aiChat = answer;
    },
    setAnswer: (route, answer) => void (answer ? answers.set(route, answer) : answers.delete(route)),
    setApiDown: (down) => {
      apiDown = down;
    },
    setCovers: (pool) => admin.setCovers(pool),
    addSubscriber: (email, source, unsubscribed) => admin.addSubscriber(email, source, unsubscribed),
    relay: { rooms: relay.rooms, stop: relay.stop, start: relay.start },
    verifyEmail: async (email) => {
      const user = data.users.find((u) => u.email === normalEmail(email));
      if (!user) throw new Error(`no account for ${email}`);
      user.verified = true;
      await persist();
    },
    close: async ({ keepData = false } = {}) => {
      await relay.stop();
      await new Promise<void>((ok) => {
        server.closeAllConnections();
        server.close(() => ok());
      });
      await persist();
      if (!keepData && madeFolders.has(dirname(dataFile))) removeFolder(dirname(dataFile));
    },
  };
}
