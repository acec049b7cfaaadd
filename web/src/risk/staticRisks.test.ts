import type { Document, Node } from '@vantrel/document';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { registerPack, unregisterPack } from '../catalog';
import { putRecords } from '../store/testDoc';
import { docWith } from '../verify/testFlows';
import { capacityRps } from './capacity';
import { knownStaticRisks, staticRisks, staticRisksInSteps } from './staticRisks';

/** A document of the given nodes joined by the given edges (from, to). */
function diagram(nodes: Record<string, Partial<Node>>, edges: [string, string][] = []): Document {
  const doc = docWith(nodes);
  edges.forEach(([from, to], i) => {
    doc.edges[`e${i}`] = { from, to, fromSide: 'right', toSide: 'left' };
  });
  return doc;
}

/** The rules run on copies of the maps, which no cache knows. */
const findRisksAfresh = (doc: Document) => staticRisks({ ...doc, nodes: { ...doc.nodes }, edges: { ...doc.edges } });
const ids = (doc: Document) => staticRisks(doc).map((f) => f.id);
const forNode = (doc: Document, id: string) => staticRisks(doc).filter((f) => f.target === id);
const replicas = (value: number) => ({ replicas: { value, prov: 'assumed' as const } });

beforeAll(() => {
  // A cloud-pack database, judged by the built-in kind it behaves as.
  registerPack({
    id: 'testcloud',
    name: 'Test Cloud',
    icons: [{ key: 'testcloud.db', label: 'DB', category: 'Test Cloud', svg: '', syn: [], behavesAs: 'database', full: true, vb: '0 0 64 64' }],
  });
});
afterAll(() => unregisterPack('testcloud'));

describe('single points of failure', () => {
  it.each<[string, Partial<Node>, boolean, string[]]>([
    ['a database', { type: 'database' }, true, ['spof:x critical Single point of failure']],
    ['a replicated database', { type: 'database', contract: replicas(2) }, true, []],
    ['a database with replicas 0', { type: 'database', contract: replicas(0) }, true, ['spof:x critical Single point of failure']],
    ['a cloud-pack database', { type: 'testcloud.db' }, true, ['spof:x critical Single point of failure']],
    ['a server', { type: 'server' }, true, ['single:x warning Single instance']],
    ['a lambda', { type: 'lambda' }, true, []],
    ['a database nothing points at', { type: 'database' }, false, []],
    ['a server nothing points at', { type: 'server' }, false, []],
  ])('%s', (_name, node, pointedAt, expected) => {
    const doc = diagram({ src: { type: 'lambda' }, x: node }, pointedAt ? [['src', 'x']] : []);
    expect(forNode(doc, 'x').map((f) => `${f.id} ${f.severity} ${f.title}`)).toEqual(expected);
  });

  it('writes the node label into the details', () => {
    const doc = diagram({ src: { type: 'lambda' }, db: { type: 'database', label: 'Orders DB' }, api: { type: 'server', label: 'API' } }, [
      ['src', 'db'],
      ['src', 'api'],
    ]);
    expect(staticRisks(doc).map((f) => f.detail)).toEqual([
      'Orders DB is a single-instance stateful store on a live path. One instance loss halts every dependent flow and caps whole-system availability. Add a replica / standby.',
      'API runs 1 replica on a live path — an instance loss is a client-visible outage until it restarts. Consider replicas ≥ 2.',
    ]);
  });
});

describe('capacity against declared load', () => {
  it.each<[string, Partial<Node>, number]>([
    ['a server with defaults', { type: 'server' }, 400],
    ['a worker with defaults', { type: 'worker' }, 120],
    ['a kind without defaults', { type: 'somethingelse' }, 400],
    [
      'contract values',
      {
        type: 'server',
        contract: {
          concurrencyPerReplica: { value: 10, prov: 'assumed' },
          replicas: { value: 2, prov: 'measured' },
          serviceTimeMs: { value: 100, prov: 'assumed' },
        },
      },
      200,
    ],
    ['a stored concurrency of 0', { type: 'server', contract: { concurrencyPerReplica: { value: 0, prov: 'assumed' } } }, 0],
    ['a service time of 0', { type: 'worker', contract: { serviceTimeMs: { value: 0, prov: 'assumed' } } }, Infinity],
  ])('capacityRps of %s', (_name, node, expected) => {
    expect(capacityRps(diagram({ x: node }), 'x')).toBeCloseTo(expected, 9);
  });

  /** Clients declaring `rps` in all (the first without "baseRps", 30), feeding node "x". */
  function loaded(rps: number, node: Partial<Node>) {
    const nodes: Record<string, Partial<Node>> = { u1: { type: 'user' } };
    const edges: [string, string][] = [['u1', 'x']];
    if (rps > 30) {
      nodes.u2 = { type: 'mobile', contract: { baseRps: { value: rps - 30, prov: 'assumed' } } };
      edges.push(['u2', 'x']);
    }
    return diagram({ ...nodes, x: { label: 'Jobs', ...node } }, edges);
  }
  const capacityFindings = (doc: Document) => forNode(doc, 'x').filter((f) => /^(cap|head):/.test(f.id));

  it.each<[string, number, Partial<Node>, string[]]>([
    ['one client without baseRps against a server', 30, { type: 'server' }, []],
    ['a worker at 100 rps: thin headroom', 100, { type: 'worker' }, ['head:x']],
    ['a worker at 150 rps: under-provisioned', 150, { type: 'worker' }, ['cap:x']],
    ['a worker at exactly its capacity', 120, { type: 'worker' }, ['head:x']],
    ['a worker at a third of its capacity', 40, { type: 'worker' }, []],
    ['a queue, however loaded', 1000, { type: 'queue' }, []],
    ['a bus, however loaded', 1000, { type: 'bus' }, []],
  ])('%s', (_name, rps, node, expected) => {
    expect(capacityFindings(loaded(rps, node)).map((f) => f.id)).toEqual(expected);
  });

  it('words the figures rounded to whole numbers', () => {
    expect(capacityFindings(loaded(100, { type: 'worker' }))[0]).toMatchObject({
      severity: 'warning',
      title: 'Thin headroom (< 3×)',
      detail: 'Jobs: ~120 rps capacity vs 100 rps declared — less than 3× growth headroom. First to saturate as traffic grows.',
    });
    const odd = loaded(150.5, { type: 'worker', contract: { serviceTimeMs: { value: 49.8, prov: 'assumed' } } });
    expect(capacityFindings(odd)[0]).toMatchObject({
      severity: 'critical',
      title: 'Under-provisioned for declared load',
      detail: 'Jobs ceilings at ~120 rps but generators declare 151 rps. It saturates on day one (assumes the full flow crosses it).',
    });
  });

  it('judges only nodes reachable from a client, through any number of hops', () => {
    const doc = diagram(
      {
        u: { type: 'user', contract: { baseRps: { value: 500, prov: 'assumed' } } },
        a: { type: 'lb' },
        b: { type: 'worker' },
        c: { type: 'worker' },
      },
      [
        ['u', 'a'],
        ['a', 'b'],
        ['b', 'a'],
        ['c', 'a'],
      ],
    );
    expect(ids(doc).filter((id) => /^(cap|head):/.test(id))).toEqual(['cap:b']);
  });

  it('declares no load without clients', () => {
    const doc = diagram({ a: { type: 'server' }, b: { type: 'worker' } }, [['a', 'b']]);
    expect(ids(doc)).toEqual(['single:b']);
  });
});

describe('queues without consumers', () => {
  it.each<[string, [string, string][], string[]]>([
    ['a queue with no outgoing edge', [], ['deadq:q']],
    ['a queue something publishes into', [['src', 'q']], ['deadq:q']],
    ['a queue with a consumer', [['q', 'src']], []],
    ['a queue whose only edge dangles', [['q', 'ghost']], []],
  ])('%s', (_name, edges, expected) => {
    const doc = diagram({ src: { type: 'lambda' }, q: { type: 'queue', label: 'Jobs queue' } }, edges);
    expect(forNode(doc, 'q').map((f) => f.id)).toEqual(expected);
  });

  it('says so in the detail', () => {
    expect(forNode(diagram({ q: { type: 'bus', label: 'Events' } }), 'q')[0]).toMatchObject({
      severity: 'critical',
      title: 'Queue with no consumer',
      detail: 'Events has no outgoing edge — everything published into it is a dead end. Attach a worker or remove it.',
    });
  });
});

describe('risky wording in notes', () => {
  it.each<[string | undefined, string[]]>([
    ['Charges the card, retries on timeout', ['pay:x']],
    ['charges with an idempotency key', []],
    ['Takes PAYMENT, dedup by order id', []],
    ['Recharges wallets', ['pay:x']],
    ['billing, exactly-once', []],
    ['billing, exactly once', []],
    ['billing, exactly\nonce', ['pay:x']],
    ['writes the order and publishes OrderPlaced', ['dual:x']],
    ['writes the order and publishes OrderPlaced via the outbox', []],
    ['rewrites the cache, then emits Refreshed', ['dual:x']],
    ['writes rows and enqueues a job', ['dual:x']],
    ['writes rows', []],
    ['writes the payment and publishes Paid', ['pay:x', 'dual:x']],
    [undefined, []],
  ])('%j', (notes, expected) => {
    expect(forNode(diagram({ x: { type: 'lambda', notes } }), 'x').map((f) => f.id)).toEqual(expected);
  });

  it('words both findings with the label', () => {
    const doc = diagram({ x: { type: 'lambda', label: 'Checkout', notes: 'writes the payment and publishes Paid' } });
    expect(staticRisks(doc).map((f) => [f.severity, f.title, f.detail])).toEqual([
      [
        'critical',
        'Charges without idempotency',
        "Checkout's notes describe charging payment but mention no idempotency key or dedup — a retry after a timeout can double-charge.",
      ],
      [
        'warning',
        'Dual-write pattern',
        'Checkout writes a store and publishes in the same step (per its notes). A crash between the two diverges them silently — consider a transactional outbox.',
      ],
    ]);
  });

  it('never judges a client, whatever its notes say', () => {
    expect(ids(diagram({ x: { type: 'mobile', notes: 'charges the card' } }))).toEqual([]);
  });
});

describe('observability and ordering', () => {
  const lambdas = (n: number, extra: Record<string, Partial<Node>> = {}) => {
    const nodes: Record<string, Partial<Node>> = {};
    for (let i = 0; i < n; i++) nodes[`n${i}`] = { type: 'lambda' };
    return diagram({ ...nodes, ...extra });
  };

  it.each<[string, Document, boolean]>([
    ['three nodes', lambdas(3), false],
    ['four nodes', lambdas(4), true],
    ['three nodes and a client', lambdas(3, { u: { type: 'user' } }), true],
    ['four nodes, one of them metrics', lambdas(3, { m: { type: 'metrics' } }), false],
    ['four nodes, one of them tracing', lambdas(3, { t: { type: 'tracing' } }), false],
  ])('%s', (_name, doc, expected) => {
    const noObs = staticRisks(doc).filter((f) => f.id === 'no-obs');
    expect(noObs).toEqual(
      expected
        ? [
            {
              id: 'no-obs',
              severity: 'warning',
              target: null,
              source: 'static',
              title: 'No observability attached',
              detail: 'No metrics/logging/tracing component in the diagram. When the incident happens, this architecture has no way to see it.',
            },
          ]
        : [],
    );
  });

  it('puts critical findings first, each severity in node order, "no-obs" last', () => {
    const doc = diagram(
      {
        u: { type: 'user' },
        a: { type: 'server' },
        q: { type: 'queue' },
        '7': { type: 'database', notes: 'writes and publishes' },
        c: { type: 'cache' },
      },
      [
        ['u', 'a'],
        ['a', 'q'],
        ['a', '7'],
        ['a', 'c'],
      ],
    );
    // "7" is an index-like key: the nodes map walks it first.
    expect(ids(doc)).toEqual(['spof:7', 'deadq:q', 'dual:7', 'single:a', 'single:c', 'no-obs']);
    expect(staticRisks(doc).every((f) => f.source === 'static')).toBe(true);
  });
});

describe('one list while the diagram stays', () => {
  const base = diagram({ src: { type: 'lambda' }, db: { type: 'database' } }, [['src', 'db']]);

  it('gives the same list after a change that leaves nodes and edges alone, a new one after either changes', () => {
    const first = staticRisks(base);
    expect(staticRisks({ ...base, name: 'renamed', purpose: 'p', texts: { t: { x: 0, y: 0, text: 'n' } } })).toBe(first);
    const replicated = { ...base, nodes: { ...base.nodes, db: { ...base.nodes.db, contract: replicas(2) } } };
    expect(staticRisks(replicated)).toEqual([]);
    expect(ids({ ...base, edges: {} })).toEqual([]);
    expect(staticRisks(base)).toEqual(first);
  });

  it('keeps a list for each of two versions that share their nodes (an edge removed, then put back)', () => {
    const unlinked = { ...base, edges: {} };
    const linked = staticRisks(base);
    const alone = staticRisks(unlinked);
    expect(staticRisks(base)).toBe(linked);
    expect(staticRisks(unlinked)).toBe(alone);
  });

  // Maps made by the store's edits, as a drag makes them: the edit names the records it replaced.
  it.each<[string, (nodes: Document['nodes']) => Document['nodes'], boolean]>([
    ['a node moved', (n) => putRecords(n, [['db', { ...n.db, x: 8, y: 16 }]]), true],
    ['two nodes moved, one twice', (n) => putRecords(putRecords(n, [['db', { ...n.db, x: 8 }], ['src', { ...n.src, y: 4 }]]), [['db', { ...n.db, x: 24 }]]), true],
    ['a node relabelled', (n) => putRecords(n, [['db', { ...n.db, label: 'other' }]]), false],
    ['a node given replicas', (n) => putRecords<Node>(n, [['db', { ...n.db, x: 8, contract: replicas(2) }]]), false],
    ['a node resized', (n) => putRecords<Node>(n, [['db', { ...n.db, w: 200 }]]), false],
    ['a node added', (n) => putRecords(n, [['c', { type: 'server', label: 'C', x: 0, y: 0 }]]), false],
  ])('after %s: the same list without running the rules is %s', (_, edit, same) => {
    const start = { ...base, nodes: putRecords(base.nodes, []) };
    const first = staticRisks(start);
    const next = { ...start, nodes: edit(start.nodes) };
    expect(knownStaticRisks(next) === first).toBe(same);
    if (!same) expect(knownStaticRisks(next)).toBeUndefined();
    // What it answers is what the rules give.
    expect(staticRisks(next)).toEqual(findRisksAfresh(next));
  });

  it('judges the same nodes again once a pack gives their type a kind', () => {
    const doc = diagram({ src: { type: 'lambda' }, x: { type: 'latecloud.db' } }, [['src', 'x']]);
    expect(ids(doc)).toEqual([]);
    registerPack({
      id: 'latecloud',
      name: 'Late Cloud',
      icons: [{ key: 'latecloud.db', label: 'DB', category: 'Late Cloud', svg: '', syn: [], behavesAs: 'database', full: true, vb: '0 0 64 64' }],
    });
    try {
      expect(ids(doc)).toEqual(['spof:x']);
    } finally {
      unregisterPack('latecloud');
    }
    expect(ids(doc)).toEqual([]);
  });
});

describe('a run in steps', () => {
  it('pauses between passes and every thousand nodes, and gives what one call gives', () => {
    const nodes: Record<string, Partial<Node>> = { web: { type: 'browser' } };
    for (let i = 0; i < 12000; i++) nodes[`s${i}`] = { type: i % 3 === 0 ? 'database' : 'server' };
    const doc = diagram(nodes, Array.from({ length: 12000 }, (_, i): [string, string] => [i === 0 ? 'web' : `s${i - 1}`, `s${i}`]));
    const steps = staticRisksInSteps(doc);
    let pauses = 0;
    let r = steps.next();
    for (; !r.done; r = steps.next()) pauses++;
    // Three passes over 12,000 records (nodes, edges, findings), each pausing every thousand.
    expect(pauses).toBeGreaterThanOrEqual(33);
    expect(r.value.length).toBeGreaterThan(12000);
    expect(r.value).toEqual(findRisksAfresh(doc));
    // The finished run is the list later asks get.
    expect(staticRisks(doc)).toBe(r.value);
  });
});
