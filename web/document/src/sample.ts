import type { Side } from './enums';
import type { Document, Edge, Node } from './schemas';

const at = (type: string, x: number, y: number, label: string, more: Partial<Node> = {}): Node => ({
  type,
  x,
  y,
  label,
  ...more,
});

const link = (from: string, to: string, fromSide: Side, toSide: Side): Edge => ({ from, to, fromSide, toSide });

/** The built-in checkout-platform document; a fresh deep object on every call. */
export function sampleCheckout(): Document {
  return {
    docVersion: 1,
    id: 'sample-checkout',
    name: 'checkout-platform',
    nodes: {
      n1: at('user', 64, 264, 'Users'),
      n2: at('lb', 312, 264, 'Load Balancer'),
      n3: at('k8s', 560, 264, 'API (k8s)', {
        instType: 'pod-1vcpu',
        runtime: 'Java \u00b7 Spring',
        notes:
          'Checkout API. Validates the cart, charges payment via the gateway synchronously, writes orders to Postgres, enqueues a fulfilment job.',
        contract: { replicas: { value: 3, prov: 'assumed' } },
      }),
      n4: at('cache', 848, 120, 'Redis', {
        instType: 'cache.r6g.large',
        notes: 'Product + session cache. Read-through, 5 min TTL.',
      }),
      n5: at('database', 848, 336, 'Postgres', {
        instType: 'db.r6g.large',
        notes: 'Orders and payments system of record. Single writer.',
      }),
      n6: at('queue', 560, 504, 'Job Queue'),
      n7: at('worker', 848, 504, 'Worker', {
        runtime: 'Go',
        notes: 'Fulfilment worker. Consumes jobs, updates order status, sends confirmation emails.',
      }),
    },
    edges: {
      e1: link('n1', 'n2', 'right', 'left'),
      e2: link('n2', 'n3', 'right', 'left'),
      e3: link('n3', 'n4', 'right', 'left'),
      e4: link('n3', 'n5', 'right', 'left'),
      e5: link('n3', 'n6', 'bottom', 'top'),
      e6: link('n6', 'n7', 'right', 'left'),
      e7: link('n7', 'n5', 'top', 'bottom'),
    },
    flows: {
      f1: {
        name: 'Place order',
        saga: false,
        steps: [
          {
            node: 'n3',
            retries: 1,
            effects: [
              { kind: 'charge', target: 'payments' },
              { kind: 'write', target: 'orders' },
              { kind: 'publish', target: 'OrderPlaced' },
            ],
          },
          {
            node: 'n7',
            delivery: 'atLeastOnce',
            ack: 'before',
            effects: [
              { kind: 'consume', target: 'OrderPlaced' },
              { kind: 'write', target: 'order-status' },
              { kind: 'notify', target: 'confirmation-email' },
            ],
          },
        ],
        guarantees: {
          noDoubleCharge: true,
          exactlyOnce: true,
          eventualDelivery: { expect: { kind: 'write', target: 'order-status' }, withinMs: 60000 },
        },
      },
    },
    budgets: { sloP95Ms: 200, availabilityPct: 99.9 },
    scenarioRef: 'year-one-growth',
    meta: { createdAt: '2026-07-08T00:00:00.000Z', modifiedAt: '2026-07-08T00:00:00.000Z' },
  };
}
