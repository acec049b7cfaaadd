import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import { pathToFileURL } from 'node:url';

// A scripted OpenAI-compatible chat server for tests and tries: GET /v1/models and POST
// /v1/chat/completions on loopback, with CORS for the app's own origins only. It picks its reply by the
// opening words of the request's system prompt and records every request it receives.

/** The desktop shell's page origin. */
export const APP_ORIGIN = 'vantrel://app';
const MAX_BODY = 4 << 20;

/** One scripted answer of the completions endpoint. */
export interface ScriptedReply {
  /** HTTP status; 200 unless given. */
  status?: number;
  /** The message content. */
  content?: string;
  /** The message's `reasoning_content`. */
  reasoning?: string;
  /** The choice's `finish_reason`; "stop" unless given. */
  finishReason?: string;
  /** A body sent exactly as given instead of a completion (for non-JSON replies). */
  raw?: string;
  contentType?: string;
  /** Waits this long before answering. */
  delayMs?: number;
}

export interface ScriptedModels {
  status?: number;
  ids?: string[];
  raw?: string;
}

export interface ReceivedRequest {
  method: string;
  path: string;
  origin: string | null;
  authorization: string | null;
  body: unknown;
}

export interface ChatOptions {
  /** Page origins allowed besides the desktop shell's. */
  origins?: string[];
  port?: number;
}

export interface RunningChat {
  url: string;
  /** The base URL a setting names: `url` + "/v1". */
  base: string;
  received: ReceivedRequest[];
  /** The bodies of the completion requests, in arrival order. */
  completions(): Array<{ model?: string; max_tokens?: number; temperature?: number; messages: Array<{ role: string; content: string }> }>;
  /**
   * Answers requests whose system prompt starts with `opening` ("" matches every request) with `replies`, one
   * per request in turn, the last repeating. The longest matching opening wins.
   */
  script(opening: string, ...replies: ScriptedReply[]): void;
  models(answer: ScriptedModels): void;
  /** Forgets the scripts and the recorded requests. */
  reset(): void;
  close(): Promise<void>;
}

const DEFAULT_MODELS = ['text-embedding-nomic', 'scripted-chat'];

/** Replies for a try, chosen by the prompts' opening words; a test scripts its own. */
function defaultReply(system: string, firstUser: string): ScriptedReply {
  const node = /"id": "([^"]+)"/.exec(firstUser)?.[1] ?? 'n1';
  if (system.startsWith('You are a senior software architect reviewing')) {
    const card = { category: 'gap', title: 'Scripted review card', why: 'The scripted chat server always says this.', anchors: [node] };
    return { content: JSON.stringify({ cards: [card] }) };
  }
  if (system.startsWith('You are a senior architect answering')) {
    return { content: JSON.stringify({ answer: 'A scripted answer.', anchors: [node] }) };
  }
  if (system.startsWith('You are a senior architect in a design discussion')) return { content: 'A scripted thread reply.' };
  if (system.startsWith('You analyze software architecture diagrams')) {
    const flow = { name: 'Scripted flow', steps: [{ node, effects: [{ kind: 'write', target: 'orders' }] }] };
    return { content: JSON.stringify({ flows: [flow] }) };
  }
  // The copilot's prompts, so its panel can be tried against this server.
  if (system.startsWith('You are a pragmatic principal software architect')) {
    const approach = (id: string, title: string) => ({ id, title, summary: `A scripted ${title.toLowerCase()} design.`, tradeoffs: ['+ scripted', '- not a real model'] });
    return { content: JSON.stringify({ approaches: [approach('a', 'Event-driven'), approach('b', 'Request-response')] }) };
  }
  if (system.startsWith('You are a principal software architect drawing')) {
    const n = (id: string, type: string, label: string) => ({ id, type, label, group: 'g1' });
    return {
      content: JSON.stringify({
        title: 'Scripted design',
        groups: [{ id: 'g1', label: 'Cloud' }],
        nodes: [{ id: 'web', type: 'browser', label: 'Web app' }, n('api', 'k8s', 'API'), n('q', 'queue', 'Jobs'), n('db', 'database', 'Orders DB')],
        edges: [{ from: 'web', to: 'api', label: 'REST', patterns: ['retry'] }, { from: 'api', to: 'q', kind: 'async' }, { from: 'api', to: 'db' }],
      }),
    };
  }
  if (system.startsWith('You are a skeptical staff engineer')) return { content: JSON.stringify({ verdict: 'ok', findings: [] }) };
  if (system.startsWith('You co-design an architecture diagram')) {
    const first = /"nodes":\[\{"id":"([^"]+)"/.exec(firstUser)?.[1];
    if (!first) return { content: JSON.stringify({ ops: [], note: 'A scripted answer about this diagram.' }) };
    const ops = [{ op: 'add_node', id: 'new1', type: 'cache', label: 'Cache' }, { op: 'add_edge', from: first, to: 'new1' }];
    return { content: JSON.stringify({ ops, note: 'Added a scripted cache.' }) };
  }
  return { content: 'A scripted reply.' };
}

function corsHeaders(origin: string | undefined, allowed: Set<string>): Record<string, string> {
  if (origin === undefined || !allowed.has(origin)) return {};
  return {
    'access-control-allow-origin': origin,
    'access-control-allow-methods': 'GET, POST, OPTIONS',
    'access-control-allow-headers': 'Authorization, Content-Type',
    'access-control-max-age': '600',
    vary: 'Origin',
  };
}

async function readBody(req: IncomingMessage): Promise<string> {
  const chunks: Buffer[] = [];
  let size = 0;
  for await (const chunk of req) {
    size += (chunk as Buffer).length;
    if (size > MAX_BODY) throw new Error('body too large');
    chunks.push(chunk as Buffer);
  }
  return Buffer.concat(chunks).toString('utf8');
}

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

export async function startChat(options: ChatOptions = {}): Promise<RunningChat> {
  const allowed = new Set([APP_ORIGIN, ...(options.origins ?? [])]);
  const received: ReceivedRequest[] = [];
  let scripts = new Map<string, { replies: ScriptedReply[]; used: number }>();
  let models: ScriptedModels = {};

  function pick(system: string, firstUser: string): ScriptedReply {
    let best: string | null = null;
    for (const opening of scripts.keys()) {
      if (system.startsWith(opening) && (best === null || opening.length > best.length)) best = opening;
    }
    if (best === null) return defaultReply(system, firstUser);
    const s = scripts.get(best)!;
    return s.replies[Math.min(s.used++, s.replies.length - 1)];
  }

  const handle = async (req: IncomingMessage, res: ServerResponse) => {
    const origin = req.headers.origin;
    const cors = corsHeaders(origin, allowed);
    const send = (status: number, body: string, type = 'application/json') => {
      res.writeHead(status, { ...cors, 'content-type': type });
      res.end(body);
    };
    const path = new URL(req.url ?? '/', 'http://stand-in').pathname;
    const text = req.method === 'POST' ? await readBody(req) : '';
    let body: unknown = null;
    if (text !== '') {
      try {
        body = JSON.parse(text);
      } catch {
        body = text;
      }
    }
    received.push({ method: req.method ?? 'GET', path, origin: origin ?? null, authorization: req.headers.authorization ?? null, body });

    // A page of another origin gets no CORS answer, so its browser refuses the reply.
    if (origin !== undefined && !allowed.has(origin)) return send(403, JSON.stringify({ error: 'origin not allowed' }));
    if (req.method === 'OPTIONS') {
      res.writeHead(204, cors);
      return res.end();
    }
    if (path === '/v1/models' && req.method === 'GET') {
      if (models.raw !== undefined) return send(models.status ?? 200, models.raw, 'text/plain');
      const data = (models.ids ?? DEFAULT_MODELS).map((id) => ({ id, object: 'model' }));
      return send(models.status ?? 200, JSON.stringify({ object: 'list', data }));
    }
    if (path === '/v1/chat/completions' && req.method === 'POST') {
      const messages = (body as { messages?: unknown } | null)?.messages;
      if (!Array.isArray(messages) || messages.some((m) => typeof m?.role !== 'string' || typeof m?.content !== 'string')) {
        return send(400, JSON.stringify({ error: { message: 'messages must be a list of {role, content} texts' } }));
      }
      const system = messages.find((m) => m.role === 'system')?.content ?? '';
      const firstUser = messages.find((m) => m.role === 'user')?.content ?? '';
      const reply = pick(system, firstUser);
      if (reply.delayMs) await sleep(reply.delayMs);
      const status = reply.status ?? 200;
      if (reply.raw !== undefined) return send(status, reply.raw, reply.contentType ?? 'text/html');
      if (status !== 200) return send(status, JSON.stringify({ error: { message: `scripted status ${status}` } }));
      const message: Record<string, string> = { role: 'assistant', content: reply.content ?? '' };
      if (reply.reasoning !== undefined) message.reasoning_content = reply.reasoning;
      const model = (body as { model?: unknown }).model;
      return send(200, JSON.stringify({
        id: `chatcmpl-${received.length}`,
        object: 'chat.completion',
        model: typeof model === 'string' ? model : 'scripted-chat',
        choices: [{ index: 0, message, finish_reason: reply.finishReason ?? 'stop' }],
      }), reply.contentType ?? 'application/json');
    }
    return send(404, JSON.stringify({ error: { message: `no such endpoint: ${req.method} ${path}` } }));
  };

  const server: Server = createServer((req, res) => {
    handle(req, res).catch((err) => {
      if (!res.headersSent) {
        res.writeHead(400, { 'content-type': 'application/json' });
        res.end(JSON.stringify({ error: { message: String((err as Error).message ?? err) } }));
      } else res.destroy();
    });
  });
  await new Promise<void>((ok, fail) => {
    server.once('error', fail);
    server.listen(options.port ?? 0, '127.0.0.1', ok);
  });
  const addr = server.address();
  if (!addr || typeof addr === 'string') throw new Error('the chat stand-in has no address');
  const url = `http://127.0.0.1:${addr.port}`;

  return {
    url,
    base: `${url}/v1`,
    received,
    completions: () =>
      received.filter((r) => r.path === '/v1/chat/completions' && r.method === 'POST').map((r) => r.body as never),
    script: (opening, ...replies) => {
      if (replies.length === 0) throw new Error('script needs at least one reply');
      scripts.set(opening, { replies, used: 0 });
    },
    models: (answer) => {
      models = answer;
    },
    reset: () => {
      scripts = new Map();
      models = {};
      received.length = 0;
    },
    close: () =>
      new Promise((ok) => {
        server.closeAllConnections();
        server.close(() => ok());
      }),
  };
}

// For a try: npx tsx stand-ins/chat/server.ts [--port 1234] [--origin http://127.0.0.1:4173 ...]
if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const args = process.argv.slice(2);
  const origins: string[] = [];
  let port = 1234;
  for (let i = 0; i < args.length; i++) {
    if (args[i] === '--port') port = Number(args[++i]);
    else if (args[i] === '--origin') origins.push(args[++i]);
    else throw new Error(`unknown argument ${args[i]}`);
  }
  void startChat({ port, origins }).then((chat) => {
    console.log(`scripted chat server on ${chat.base} (CORS for ${[APP_ORIGIN, ...origins].join(', ')})`);
  });
}
