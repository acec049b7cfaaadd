import type { Document, Flow, Node } from '@vantrel/document';
import type { TraceEntry } from './simTypes';

/** A document holding the given nodes (servers unless a type is given) and flows. */
export function docWith(nodes: Record<string, Partial<Node>> = {}, flows?: Record<string, Flow>): Document {
  const built: Record<string, Node> = {};
  let x = 0;
  for (const [id, node] of Object.entries(nodes)) {
    built[id] = { type: 'server', x, y: 0, label: id, ...node };
    x += 200;
  }
  return {
    docVersion: 1,
    id: 'doc-1',
    name: 'test',
    nodes: built,
    edges: {},
    ...(flows ? { flows } : {}),
    meta: { createdAt: '2026-01-01T00:00:00.000Z', modifiedAt: '2026-01-01T00:00:00.000Z' },
  };
}

/** The generic starter: a compute node "api" feeding the queue consumer "wk". */
export function starterFlow(): Flow {
  return {
    name: 'Main flow (starter)',
    steps: [
      {
        node: 'api',
        effects: [
          { kind: 'write', target: 'records' },
          { kind: 'publish', target: 'RecordCreated' },
        ],
        retries: 1,
      },
      {
        node: 'wk',
        delivery: 'atLeastOnce',
        ack: 'before',
        effects: [
          { kind: 'consume', target: 'RecordCreated' },
          { kind: 'write', target: 'record-status' },
        ],
      },
    ],
    guarantees: { exactlyOnce: true, eventualDelivery: { expect: { kind: 'write', target: 'record-status' }, withinMs: 60000 } },
  };
}

/** Order, charge, reserve: a saga of three synchronous steps, the first two compensable. */
export function sagaFlow(): Flow {
  return {
    name: 'Checkout',
    saga: true,
    steps: [
      { node: 'ord', effects: [{ kind: 'write', target: 'orders' }], compensation: [{ kind: 'delete', target: 'orders' }] },
      { node: 'pay', effects: [{ kind: 'charge', target: 'card' }], compensation: [{ kind: 'refund', target: 'card' }] },
      { node: 'inv', effects: [{ kind: 'reserve', target: 'stock' }] },
    ],
    guarantees: { noDoubleCharge: true, allOrCompensated: true },
  };
}

/** One trace entry as a short line: time, kind, then what matters for that kind. */
export function line(e: TraceEntry): string {
  const at = (x: unknown) => `${e.step}#${x}`;
  switch (e.kind) {
    case 'effect': {
      const effect = e.effect as { kind: string; target: string };
      return `${e.t} ${e.compensating ? 'comp' : 'effect'} ${effect.kind}:${effect.target} ${at(e.attempt)}`;
    }
    case 'step-start':
    case 'retry':
    case 'redelivery':
    case 'ack':
    case 'effect-skipped':
      return `${e.t} ${e.kind} ${at(e.attempt)}`;
    case 'compensate-start':
      return `${e.t} compensate-start ${e.step}`;
    case 'flow-abort':
      return `${e.t} flow-abort ${e.reason}`;
    default:
      return `${e.t} ${e.kind}`;
  }
}
