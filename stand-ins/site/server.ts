import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

// A stand-in for the product site's server: it serves the built front end with the page-shell fallback
// and answers the API paths the front end calls, recording what it receives. Loopback only.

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
const MAX_BODY = 1 << 20;

export interface ReceivedRequest {
  method: string;
  path: string;
  body: unknown;
}

/** What a share id answers: a stored document, or an error status. */
export type ShareAnswer = { doc: unknown } | { status: number };

export interface SiteOptions {
  root?: string;
  shares?: Record<string, ShareAnswer>;
  /** The body of GET "/api/me"; signed out by default. */
  me?: { user: unknown; isAdmin: boolean };
  /** Extra JSON files served at their paths before the build's own files, e.g. "/templates/assets/x.json". */
  files?: Record<string, unknown>;
  /** The answer of POST "/api/ai/chat"; 401 (no account session) by default. */
  aiChat?: AiChatAnswer;
}

/** What the built-in AI answers: a status and a JSON body. */
export interface AiChatAnswer {
  status: number;
  body: unknown;
}

export interface RunningSite {
  url: string;
  /** Every API request in arrival order. */
  received: ReceivedRequest[];
  /** Bodies of POST "/api/track". */
  tracked(): unknown[];
  setShare(id: string, answer: ShareAnswer): void;
  setAiChat(answer: AiChatAnswer): void;
  close(): Promise<void>;
}

function sendJson(res: ServerResponse, status: number, body: unknown) {
  res.writeHead(status, { 'content-type': 'application/json' });
  res.end(JSON.stringify(body));
}

async function readBody(req: IncomingMessage): Promise<unknown> {
  const chunks: Buffer[] = [];
  let size = 0;
  for await (const chunk of req) {
    size += (chunk as Buffer).length;
    if (size > MAX_BODY) throw new Error('body too large');
    chunks.push(chunk as Buffer);
  }
  const text = Buffer.concat(chunks).toString('utf8');
  if (text === '') return null;
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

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

export async function startSite(options: SiteOptions = {}): Promise<RunningSite> {
  const root = resolve(options.root ?? DIST);
  const shares = new Map(Object.entries(options.shares ?? {}));
  const received: ReceivedRequest[] = [];
  let aiChat: AiChatAnswer = options.aiChat ?? { status: 401, body: { error: 'not signed in' } };

  const handle = async (req: IncomingMessage, res: ServerResponse) => {
    const url = new URL(req.url ?? '/', 'http://stand-in');
    let path: string;
    try {
      path = decodeURIComponent(url.pathname);
    } catch {
      return sendJson(res, 400, { error: 'bad path' });
    }
    if (options.files && Object.hasOwn(options.files, path)) return sendJson(res, 200, options.files[path]);
    if (!path.startsWith('/api/')) return serveFile(root, path, res);

    const body = req.method === 'POST' ? await readBody(req) : null;
    received.push({ method: req.method ?? 'GET', path, body });

    if (path === '/api/track' && req.method === 'POST') return sendJson(res, 200, { ok: true });
    if (path === '/api/ai/chat' && req.method === 'POST') return sendJson(res, aiChat.status, aiChat.body);
    if (path === '/api/me' && req.method === 'GET') return sendJson(res, 200, options.me ?? { user: null, isAdmin: false });
    const share = SHARE_PATH.exec(path);
    if (share && req.method === 'GET') {
      const answer = shares.get(share[1]);
      if (!answer) return sendJson(res, 404, { error: 'share not found' });
      if ('status' in answer) return sendJson(res, answer.status, { error: 'share unavailable' });
      return sendJson(res, 200, { doc: answer.doc });
    }
    return sendJson(res, 404, { error: 'not found' });
  };

  const server: Server = createServer((req, res) => {
    handle(req, res).catch((err) => {
      if (!res.headersSent) sendJson(res, 500, { error: String(err) });
      else res.destroy();
    });
  });
  await new Promise<void>((ok) => server.listen(0, '127.0.0.1', ok));
  const addr = server.address();
  if (!addr || typeof addr === 'string') throw new Error('the site stand-in has no address');

  return {
    url: `http://127.0.0.1:${addr.port}`,
    received,
    tracked: () => received.filter((r) => r.path === '/api/track').map((r) => r.body),
    setShare: (id, answer) => void shares.set(id, answer),
    setAiChat: (answer) => {
      aiChat = answer;
    },
    close: () =>
      new Promise((ok) => {
        server.closeAllConnections();
        server.close(() => ok());
      }),
  };
}
