// A seeded multi-peer run: several bound participants on one relay make random edits (never emptying
// the name) while they randomly drop and regain their connections; at the end every participant's shared
// content must be the same. Used by the unit suite (few seeds) and the benchmark (many).
import type { Document } from '@vantrel/document';
import { seededRng } from '../../../document/src/testing/randomDocument';
import { RoomBinding } from '../roomBinding';
import { canonical, nodeRoomOptions, TestStore } from './relayPeers';

export interface ConvergenceResult {
  seed: number;
  /** Milliseconds from the last edit until every participant held the same content. */
  settleMs: number;
  converged: boolean;
  /** One participant's removal and addition after the run reached every other. */
  finalReached: boolean;
  /** Each participant's content without `meta`, canonical JSON. */
  contents: string[];
  disconnects: number;
}

const pause = () => new Promise((ok) => setTimeout(ok, 0));

/** One random edit of a document, as the store's actions would make it: a new object, records copied on write. */
function randomEdit(doc: Document, rnd: () => number, tag: string): Document {
  const pick = <T>(list: T[]): T | undefined => (list.length ? list[Math.floor(rnd() * list.length)] : undefined);
  const ids = Object.keys(doc.nodes);
  const id = pick(ids);
  const fresh = `${tag}${Math.floor(rnd() * 1e9).toString(16)}`;
  const roll = rnd();
  if (roll < 0.25 || !id) {
    return { ...doc, nodes: { ...doc.nodes, [fresh]: { type: 'server', label: fresh, x: Math.round(rnd() * 800), y: Math.round(rnd() * 600) } } };
  }
  if (roll < 0.5) return { ...doc, nodes: { ...doc.nodes, [id]: { ...doc.nodes[id], x: Math.round(rnd() * 800), label: `${tag} moved` } } };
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
    else texts[fresh] = { x: Math.round(rnd() * 500), y: 10, text: `${tag} note` };
    const next: Document = { ...doc, texts };
    if (Object.keys(texts).length === 0) delete next.texts;
    return next;
  }
  if (roll < 0.9) return { ...doc, name: `${tag} name ${Math.floor(rnd() * 100)}` };
  if (roll < 0.95) {
    const next = { ...doc };
    if (rnd() < 0.5) delete next.purpose;
    else next.purpose = `${tag} purpose`;
    return next;
  }
  const next = { ...doc };
  if (rnd() < 0.3) delete next.budgets;
  else next.budgets = { sloP95Ms: 50 + Math.floor(rnd() * 500) };
  return next;
}

const content = (doc: Document) => {
  const { meta: _meta, ...rest } = doc;
  return canonical(rest);
};

/**
 * Runs `edits` random edits spread over `peers` participants of one new room on the relay of the site at
 * `siteUrl`, with random disconnects and reconnects, then waits up to `settleLimitMs` for agreement.
 */
export async function runConvergence(
  siteUrl: string,
  seed: number,
  { peers = 5, edits = 1000, settleLimitMs = 20_000 } = {},
): Promise<ConvergenceResult> {
  const rnd = seededRng(seed);
  const room = crypto.randomUUID();
  const start: Document = {
    docVersion: 1,
    id: room,
    name: 'seeded',
    nodes: { n0: { type: 'server', label: 'first', x: 0, y: 0 } },
    edges: {},
    meta: { createdAt: '2024-01-01T00:00:00.000Z', modifiedAt: '2024-01-01T00:00:00.000Z' },
  };
  const stores: TestStore[] = [];
  const bindings: RoomBinding[] = [];
  const join = async (store: TestStore) => {
    const binding = new RoomBinding(store.host(), room, `peer ${stores.length}`, nodeRoomOptions(siteUrl));
    stores.push(store);
    bindings.push(binding);
    await new Promise<void>((ok) => binding.provider.once('sync', () => ok()));
  };
  try {
    // The first participant seeds the room; the others join it with documents of their own that it replaces.
    await join(new TestStore(start));
    for (let i = 1; i < peers; i++) await join(new TestStore({ ...start, name: `joiner ${i}`, nodes: {} }));

    let disconnects = 0;
    for (let n = 0; n < edits; n++) {
      const i = Math.floor(rnd() * peers);
      const provider = bindings[i].provider;
      if (rnd() < 0.03) {
        if (provider.shouldConnect) {
          provider.disconnect();
          disconnects++;
        } else provider.connect();
      }
      stores[i].set(randomEdit(stores[i].doc, rnd, `p${i}-`));
      // Let messages flow now and then, so edits both interleave and race.
      if (rnd() < 0.3) await pause();
    }
    for (const b of bindings) if (!b.provider.shouldConnect) b.provider.connect();

    const settle = async () => {
      const from = performance.now();
      let contents = stores.map((s) => content(s.doc));
      while (new Set(contents).size > 1 && performance.now() - from < settleLimitMs) {
        await new Promise((ok) => setTimeout(ok, 10));
        contents = stores.map((s) => content(s.doc));
      }
      return { contents, ms: performance.now() - from };
    };
    const { contents, ms } = await settle();

    // Agreement alone would also hold if changes were dropped everywhere alike: one last removal and
    // addition by one participant must reach every other.
    const last = stores[0].doc;
    const removed = Object.keys(last.nodes)[0];
    const nodes: Document['nodes'] = { ...last.nodes, final: { type: 'server', label: 'final', x: 1, y: 1 } };
    if (removed !== undefined) delete nodes[removed];
    stores[0].set({ ...last, nodes });
    await settle();
    const finalReached = stores.every((s) => s.doc.nodes.final !== undefined && (removed === undefined || !Object.hasOwn(s.doc.nodes, removed)));

    return { seed, settleMs: ms, converged: new Set(contents).size === 1, finalReached, contents, disconnects };
  } finally {
    for (const b of bindings) b.stop();
  }
}
