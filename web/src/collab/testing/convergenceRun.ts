// A seeded multi-peer run on the stand-in's relay: bound participants make random edits (never emptying
// the name) while they drop and regain their connections and edit while away; twice the room is lost
// while everyone is away (the relay restarts, or forgets the room once the last connection closed), and a
// newcomer reaches the empty room first, with the invite link's placeholder or a document of its own.
// Every write is logged with the value its writer held, and at the end every participant's content must
// be the same and account for every write (operationLog.ts). Used by the unit suite (few seeds) and the
// benchmark (many).
import type { Document } from '@vantrel/document';
import { seededRng } from '../../../document/src/testing/randomDocument';
import { RoomBinding } from '../roomBinding';
import { isRoomPlaceholder, roomPlaceholder } from '../roomPlaceholder';
import { contested, lostEdits, operations, strangers, type Operation } from './operationLog';
import { canonical, nodeRoomOptions, TestStore } from './relayPeers';

export interface ConvergenceResult {
  seed: number;
  /** Milliseconds from the last edit until every participant held the same content. */
  settleMs: number;
  converged: boolean;
  /** Writes the final content does not account for, and values a peer showed that nobody wrote (see
   * operationLog.ts); empty when nothing was lost. */
  lost: string[];
  /** One participant's removal and addition after the run reached every other. */
  finalReached: boolean;
  /** Each participant's content without `meta`, canonical JSON. */
  contents: string[];
  disconnects: number;
  /** Keys written concurrently (two writes over one value), and of those, a removal against an edit. */
  contested: { writes: number; deletes: number };
  /** Room losses while everyone was away, each followed by a newcomer seeding the empty room. */
  outages: number;
}

export type BindingClass = typeof RoomBinding;

const pause = () => new Promise((ok) => setTimeout(ok, 0));

/**
 * One random edit of a document, as the store's actions would make it: a new object, records copied on
 * write. `n` makes every written value unique, which the log relies on.
 */
function randomEdit(doc: Document, rnd: () => number, tag: string, n: number): Document {
  const pick = <T>(list: T[]): T | undefined => (list.length ? list[Math.floor(rnd() * list.length)] : undefined);
  const ids = Object.keys(doc.nodes);
  const id = pick(ids);
  const fresh = `${tag}${n}`;
  const roll = rnd();
  if (roll < 0.25 || !id) {
    return { ...doc, nodes: { ...doc.nodes, [fresh]: { type: 'server', label: fresh, x: Math.round(rnd() * 800), y: Math.round(rnd() * 600) } } };
  }
  if (roll < 0.5) return { ...doc, nodes: { ...doc.nodes, [id]: { ...doc.nodes[id], x: Math.round(rnd() * 800), label: `${tag} moved ${n}` } } };
  if (roll < 0.6) {
    const nodes = { ...doc.nodes };
    delete nodes[id];
    const edges = Object.fromEntries(Object.entries(doc.edges).filter(([, e]) => e.from !== id && e.to !== id));
    return { ...doc, nodes, edges };
  }
  if (roll < 0.72) {
    const to = pick(ids)!;
    return { ...doc, edges: { ...doc.edges, [fresh]: { from: id, to, fromSide: 'right', toSide: 'left' } } };
  }
  if (roll < 0.82) {
    const texts = { ...(doc.texts ?? {}) };
    const note = pick(Object.keys(texts));
    if (note && rnd() < 0.5) delete texts[note];
    else texts[fresh] = { x: Math.round(rnd() * 500), y: 10, text: `${tag} note ${n}` };
    const next: Document = { ...doc, texts };
    if (Object.keys(texts).length === 0) delete next.texts;
    return next;
  }
  if (roll < 0.9) return { ...doc, name: `${tag} name ${n}` };
  if (roll < 0.95) {
    const next = { ...doc };
    if (rnd() < 0.5) delete next.purpose;
    else next.purpose = `${tag} purpose ${n}`;
    return next;
  }
  const next = { ...doc };
  if (rnd() < 0.3) delete next.budgets;
  else next.budgets = { sloP95Ms: 1 + n };
  return next;
}

const content = (doc: Document) => {
  const { meta: _meta, ...rest } = doc;
  return canonical(rest);
};

const until = async (check: () => boolean, limitMs: number) => {
  const from = performance.now();
  while (!check() && performance.now() - from < limitMs) await new Promise((ok) => setTimeout(ok, 10));
  return performance.now() - from;
};

/** The relay of the site under test, as much of it as the run drives. */
export interface RunSite {
  url: string;
  relay: { rooms(): string[]; stop(): Promise<void>; start(): void };
}

/**
 * Runs `edits` random edits spread over `peers` participants of one new room on the site's relay (and the
 * newcomers of the outages), then waits up to `settleLimitMs` for agreement. `Binding` is the binding
 * under test: the product's, or one with a planted fault that the run must catch.
 */
export async function runConvergence(
  site: RunSite,
  seed: number,
  { peers = 5, edits = 1000, settleLimitMs = 20_000, outages = 2, Binding = RoomBinding as BindingClass } = {},
): Promise<ConvergenceResult> {
  const rnd = seededRng(seed);
  const room = crypto.randomUUID();
  const meta = { createdAt: '2024-01-01T00:00:00.000Z', modifiedAt: '2024-01-01T00:00:00.000Z' };
  const start: Document = { docVersion: 1, id: room, name: 'seeded', nodes: { n0: { type: 'server', label: 'first', x: 0, y: 0 } }, edges: {}, meta };
  const log: Operation[] = [];
  const stores: TestStore[] = [];
  const bindings: RoomBinding[] = [];
  let n = 0;

  /** Joins with `doc`; what an empty room takes from it is logged as its first writes. */
  const join = async (doc: Document) => {
    const store = new TestStore(doc);
    const peer = stores.length;
    const binding = new Binding(store.host(), room, `peer ${peer}`, nodeRoomOptions(site.url));
    stores.push(store);
    bindings.push(binding);
    await new Promise<void>((ok) => binding.provider.once('sync', () => ok()));
    // A populated room replaced the joiner's document; an empty one took it, unless it was a placeholder,
    // whose defaults stay its own.
    const local = isRoomPlaceholder(doc);
    if (store.doc === doc) log.push(...operations(peer, undefined, doc).map((op) => (local ? { ...op, local } : op)));
  };
  const seenStrangers = new Set<string>();
  const edit = (i: number) => {
    const before = stores[i].doc;
    // Now and then, all that the editing peer shows must come from writes (or be its own placeholder's).
    if (n % 20 === 0) for (const fault of strangers(log, i, before)) seenStrangers.add(fault);
    const after = randomEdit(before, rnd, `p${i}-`, n++);
    log.push(...operations(i, before, after));
    stores[i].set(after);
  };

  /** Everyone goes away, the room is lost, and a newcomer seeds it before the others return. */
  const outage = async () => {
    const restart = rnd() < 0.5;
    if (restart) await site.relay.stop();
    for (const b of bindings) b.provider.disconnect();
    if (restart) site.relay.start();
    await until(() => !site.relay.rooms().includes(room), 10_000);
    // Edits made while away (the room lost or not) reach the room when their writers return.
    for (let k = 0; k < 20; k++) edit(Math.floor(rnd() * stores.length));
    const own = rnd() < 0.5;
    const newcomer = stores.length;
    await join(
      own
        ? { ...start, name: `newcomer ${newcomer}`, nodes: { [`c${newcomer}`]: { type: 'server', label: `newcomer ${newcomer}`, x: 5, y: 5 } } }
        : roomPlaceholder(room),
    );
  };

  try {
    // The first participant seeds the room; the others join it with documents of their own that it replaces.
    await join(start);
    for (let i = 1; i < peers; i++) await join({ ...start, name: `joiner ${i}`, nodes: {} });

    let disconnects = 0;
    const outageAt = new Set(Array.from({ length: outages }, (_, k) => Math.floor(((k + 1) * edits) / (outages + 1))));
    for (let e = 0; e < edits; e++) {
      if (outageAt.has(e)) await outage();
      const i = Math.floor(rnd() * stores.length);
      const provider = bindings[i].provider;
      if (rnd() < 0.03) {
        if (provider.shouldConnect) {
          provider.disconnect();
          disconnects++;
        } else provider.connect();
      }
      edit(i);
      // Let messages flow now and then, so edits both interleave and race.
      if (rnd() < 0.3) await pause();
    }
    for (const b of bindings) if (!b.provider.shouldConnect) b.provider.connect();

    const agreed = () => new Set(stores.map((s) => content(s.doc))).size === 1;
    const settleMs = await until(agreed, settleLimitMs);
    const contents = stores.map((s) => content(s.doc));
    const lost = [...seenStrangers, ...lostEdits(log, stores[0].doc)];

    // A run in which no change travelled at all would also agree: one last removal and addition by one
    // participant must reach every other.
    const last = stores[0].doc;
    const removed = Object.keys(last.nodes)[0];
    const nodes: Document['nodes'] = { ...last.nodes, final: { type: 'server', label: 'final', x: 1, y: 1 } };
    if (removed !== undefined) delete nodes[removed];
    stores[0].set({ ...last, nodes });
    const reached = () => stores.every((s) => s.doc.nodes.final !== undefined && (removed === undefined || !Object.hasOwn(s.doc.nodes, removed)));
    await until(reached, settleLimitMs);

    return { seed, settleMs, converged: new Set(contents).size === 1, lost, finalReached: reached(), contents, disconnects, contested: contested(log), outages };
  } finally {
    for (const b of bindings) b.stop();
  }
}
