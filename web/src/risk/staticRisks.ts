import { changedIds, mapKeys, ownRecord, type Document, type Node } from '@vantrel/document';
import { iconsVersion } from '../catalog';
import { replacedIds } from '../store/useDoc';
import { plainDecimal } from '../verify';
import { capacityRps } from './capacity';
import { mentionsCharging, mentionsOutbox, mentionsSafeguard, mentionsWriteAndPublish } from './notesWording';
import {
  OBSERVABILITY_KINDS,
  QUEUE_KINDS,
  SINGLE_INSTANCE_KINDS,
  STATEFUL_KINDS,
  contractValue,
  isClient,
  kindOf,
} from './nodeKinds';
import { sortBySeverity, type RiskFinding, type Severity } from './riskTypes';

/** Traffic a client declares when it has no "baseRps". */
const DEFAULT_CLIENT_RPS = 30;
const HEADROOM_FACTOR = 3;
const MIN_NODES_FOR_OBSERVABILITY = 4;

const rounded = (n: number) => plainDecimal(Math.round(n));

/** What the rules read of a document: its nodes and edges (and, through the kinds, the catalogue). */
type Diagram = Pick<Document, 'nodes' | 'edges'>;

/**
 * Records the rules read between two pauses of a run in steps: a thousand nodes of the findings pass
 * take a few ms in WebKit, so a task of the run stays near its budget.
 */
const PER_STEP = 1000;

/** Hands `visit` the map's records in key order, pausing every thousand. */
function* eachRecordInSteps<T>(map: Readonly<Record<string, T>>, visit: (key: string, record: T) => void): Generator<void, void> {
  const keys = mapKeys(map);
  for (let i = 0; i < keys.length; i++) {
    if (i > 0 && i % PER_STEP === 0) yield;
    visit(keys[i], ownRecord(map, keys[i])!);
  }
}

/** The map's records in key order, pausing every thousand. */
function* recordsInSteps<T>(map: Readonly<Record<string, T>>): Generator<void, [string, T][]> {
  const out: [string, T][] = [];
  yield* eachRecordInSteps(map, (key, record) => out.push([key, record]));
  return out;
}

/** Each node's edge ends by the node they leave, and each node's count of edges in and out, pausing every thousand edges. */
function* linksInSteps(doc: Diagram) {
  const next = new Map<string, string[]>();
  const inDegree = new Map<string, number>();
  const outDegree = new Map<string, number>();
  yield* eachRecordInSteps(doc.edges, (_, edge) => {
    const list = next.get(edge.from);
    if (list) list.push(edge.to);
    else next.set(edge.from, [edge.to]);
    inDegree.set(edge.to, (inDegree.get(edge.to) ?? 0) + 1);
    outDegree.set(edge.from, (outDegree.get(edge.from) ?? 0) + 1);
  });
  return { next, inDegree, outDegree };
}

/** Nodes reached by following edges from the clients; a client is in it only if reached. */
function* reachableFromClients(next: ReadonlyMap<string, string[]>, clients: string[]): Generator<void, Set<string>> {
  const reached = new Set<string>();
  const stack = clients.flatMap((id) => next.get(id) ?? []);
  for (let popped = 1; stack.length > 0; popped++) {
    if (popped % PER_STEP === 0) yield;
    const id = stack.pop() as string;
    if (reached.has(id)) continue;
    reached.add(id);
    for (const to of next.get(id) ?? []) stack.push(to);
  }
  return reached;
}

// The findings per nodes and edges map: the top bar, the canvas and the inspector all ask for them after
// every change, and most changes (a rename, a note, a flow) leave nodes and edges as they were. Keyed by
// both, so two versions sharing one of them (an edge added, then undone) each keep their list.
type Run = { nodes: object; edges: object; catalogue: number; findings: readonly RiskFinding[] };
const runs = new WeakMap<object, WeakMap<object, Run>>();
let lastRun: Run | null = null;

function remember(doc: Document, catalogue: number, findings: readonly RiskFinding[]): readonly RiskFinding[] {
  lastRun = { nodes: doc.nodes, edges: doc.edges, catalogue, findings };
  let byEdges = runs.get(doc.nodes);
  if (!byEdges) runs.set(doc.nodes, (byEdges = new WeakMap()));
  byEdges.set(doc.edges, lastRun);
  return findings;
}

function sameApartFromPlace(a: Node, b: Node): boolean {
  const keys = Object.keys(a) as (keyof Node)[];
  if (keys.length !== Object.keys(b).length) return false;
  return keys.every((k) => k === 'x' || k === 'y' || (Object.hasOwn(b, k) && a[k] === b[k]));
}

/** Whether the store made `next` from `prev` by moving nodes only (a drag), known without a pass over them. */
function onlyMoved(prev: Document['nodes'], next: Document['nodes']): boolean {
  const ids = replacedIds(prev, next) ?? changedIds(prev, next);
  return ids !== null && ids.every((id) => sameApartFromPlace(prev[id], next[id]));
}

/**
 * The findings of the document when they are known without running the rules: the same nodes and
 * edges as a run before, or the last run's nodes moved (findings do not depend on where nodes sit).
 */
export function knownStaticRisks(doc: Document): readonly RiskFinding[] | undefined {
  const catalogue = iconsVersion();
  const last = runs.get(doc.nodes)?.get(doc.edges);
  if (last && last.catalogue === catalogue) return last.findings;
  const run = lastRun;
  if (run && run.edges === doc.edges && run.catalogue === catalogue && onlyMoved(run.nodes as Document['nodes'], doc.nodes)) {
    return remember(doc, catalogue, run.findings);
  }
  return undefined;
}

/**
 * Findings provable from the diagram alone, critical ones first. They depend on the nodes, the edges
 * and the catalogue only, so while those stay the same objects every caller gets the same list.
 */
export function staticRisks(doc: Document): readonly RiskFinding[] {
  const steps = staticRisksInSteps(doc);
  for (;;) {
    const r = steps.next();
    if (r.done) return r.value;
  }
}

/** `staticRisks` as a run that pauses (a bare `yield`) now and then; its value is the same list. */
export function* staticRisksInSteps(doc: Document): Generator<void, readonly RiskFinding[]> {
  const known = knownStaticRisks(doc);
  if (known) return known;
  // The catalogue as the run starts: a pack that registers during it makes the next ask run again.
  const catalogue = iconsVersion();
  return remember(doc, catalogue, yield* findRisks({ nodes: doc.nodes, edges: doc.edges }));
}

/**
 * The rules' run, pausing (a bare `yield`) after each pass over the diagram and every thousand
 * nodes, so a caller can spread a large diagram's run over tasks; the value it returns is the findings.
 */
function* findRisks(doc: Diagram): Generator<void, RiskFinding[]> {
  const entries = yield* recordsInSteps(doc.nodes);
  const clients = entries.filter(([, node]) => isClient(node));
  const load = clients.reduce((sum, [, node]) => sum + (contractValue(node, 'baseRps') ?? DEFAULT_CLIENT_RPS), 0);
  yield;
  const { next, inDegree, outDegree } = yield* linksInSteps(doc);
  const reachable = yield* reachableFromClients(next, clients.map(([id]) => id));
  yield;

  const findings: RiskFinding[] = [];
  const add = (rule: string, id: string, severity: Severity, title: string, detail: string) =>
    findings.push({ id: `${rule}:${id}`, severity, target: id, source: 'static', title, detail });

  // Whether any node is an observability component, seen in the same pass.
  let observed = false;
  for (let i = 0; i < entries.length; i++) {
    if (i > 0 && i % PER_STEP === 0) yield;
    const [id, node] = entries[i];
    const kind = kindOf(node);
    if (OBSERVABILITY_KINDS.has(kind)) observed = true;
    if (isClient(node)) continue;
    const label = node.label;
    const single = (contractValue(node, 'replicas') ?? 1) <= 1 && (inDegree.get(id) ?? 0) > 0;
    if (single && STATEFUL_KINDS.has(kind)) {
      add(
        'spof',
        id,
        'critical',
        'Single point of failure',
        `${label} is a single-instance stateful store on a live path. One instance loss halts every dependent flow and caps whole-system availability. Add a replica / standby.`,
      );
    } else if (single && SINGLE_INSTANCE_KINDS.has(kind)) {
      add(
        'single',
        id,
        'warning',
        'Single instance',
        `${label} runs 1 replica on a live path — an instance loss is a client-visible outage until it restarts. Consider replicas ≥ 2.`,
      );
    }
    if (load > 0 && reachable.has(id) && !QUEUE_KINDS.has(kind)) {
      const capacity = capacityRps(doc, id);
      if (capacity < load) {
        add(
          'cap',
          id,
          'critical',
          'Under-provisioned for declared load',
          `${label} ceilings at ~${rounded(capacity)} rps but generators declare ${rounded(load)} rps. It saturates on day one (assumes the full flow crosses it).`,
        );
      } else if (capacity < HEADROOM_FACTOR * load) {
        add(
          'head',
          id,
          'warning',
          'Thin headroom (< 3×)',
          `${label}: ~${rounded(capacity)} rps capacity vs ${rounded(load)} rps declared — less than 3× growth headroom. First to saturate as traffic grows.`,
        );
      }
    }
    if (QUEUE_KINDS.has(kind) && (outDegree.get(id) ?? 0) === 0) {
      add(
        'deadq',
        id,
        'critical',
        'Queue with no consumer',
        `${label} has no outgoing edge — everything published into it is a dead end. Attach a worker or remove it.`,
      );
    }
    if (mentionsCharging(node.notes) && !mentionsSafeguard(node.notes)) {
      add(
        'pay',
        id,
        'critical',
        'Charges without idempotency',
        `${label}'s notes describe charging payment but mention no idempotency key or dedup — a retry after a timeout can double-charge.`,
      );
    }
    if (mentionsWriteAndPublish(node.notes) && !mentionsOutbox(node.notes)) {
      add(
        'dual',
        id,
        'warning',
        'Dual-write pattern',
        `${label} writes a store and publishes in the same step (per its notes). A crash between the two diverges them silently — consider a transactional outbox.`,
      );
    }
  }

  yield;
  if (entries.length >= MIN_NODES_FOR_OBSERVABILITY && !observed) {
    findings.push({
      id: 'no-obs',
      severity: 'warning',
      target: null,
      source: 'static',
      title: 'No observability attached',
      detail: 'No metrics/logging/tracing component in the diagram. When the incident happens, this architecture has no way to see it.',
    });
  }
  return sortBySeverity(findings);
}
