import { mapEntries, mapKeys, mapValues, ownRecord, type Document, type Flow, type FlowStep, type Node } from '@vantrel/document';
import { ICON_BY_KEY, genericKind } from '../../catalog';

const QUEUE_KINDS = new Set(['queue', 'bus']);

const isCompute = (n: Node) => ICON_BY_KEY[n.type]?.category === 'Compute';

/** Whether the diagram has a starter flow: it has a compute node. Stops at the first one. */
export function hasStarterFlow(doc: Pick<Document, 'nodes'>): boolean {
  for (const id of mapKeys(doc.nodes)) if (isCompute(ownRecord(doc.nodes, id)!)) return true;
  return false;
}

/**
 * A generic two-step journey for a fresh diagram: the first compute node writes and publishes, and
 * the consumer behind the first queue takes the message. None without a compute node. The category
 * is read from the node's own type, so a pack icon counts only when it sits in "Compute" itself.
 */
export function starterFlow(doc: Document): Flow | null {
  const nodes = mapEntries(doc.nodes);
  const first = nodes.find(([, n]) => isCompute(n));
  if (!first) return null;
  const s = first[0];
  const queues = new Set(nodes.filter(([, n]) => QUEUE_KINDS.has(genericKind(n.type))).map(([id]) => id));
  const c = mapValues(doc.edges).find((e) => queues.has(e.from))?.to;

  const steps: FlowStep[] = [
    { node: s, effects: [{ kind: 'write', target: 'records' }, { kind: 'publish', target: 'RecordCreated' }], retries: 1 },
  ];
  if (c !== undefined && c !== s) {
    steps.push({
      node: c,
      delivery: 'atLeastOnce',
      ack: 'before',
      effects: [{ kind: 'consume', target: 'RecordCreated' }, { kind: 'write', target: 'record-status' }],
    });
  }
  return {
    name: 'Main flow (starter)',
    steps,
    guarantees: {
      exactlyOnce: true,
      eventualDelivery: { expect: { kind: 'write', target: steps.length > 1 ? 'record-status' : 'records' }, withinMs: 60000 },
    },
  };
}
