import type { Document, Effect, Flow, FlowStep, Node } from '@vantrel/document';

const effect = (kind: Effect['kind'], target: string): Effect => ({ kind, target });

/**
 * Flow j has 3 + (j mod 10) steps: synchronous steps that write, charge or publish, with retries
 * and compensations varying by position, and a queued consumer after each publishing step in
 * every other flow. Every third flow is a saga. All four laws are declared.
 */
function flowAt(j: number, nodeIds: string[]): Flow {
  const count = 3 + (j % 10);
  const steps: FlowStep[] = [];
  for (let i = 0; i < count; i++) {
    const node = nodeIds[(i + j) % nodeIds.length];
    const prev = steps[i - 1];
    const queuedHere = j % 2 === 1 && prev?.delivery !== 'atLeastOnce' && prev?.effects.some((e) => e.kind === 'publish');
    if (queuedHere) {
      steps.push({
        node,
        delivery: 'atLeastOnce',
        ack: i % 2 === 0 ? 'before' : 'after',
        idempotent: i % 3 === 0,
        effects: [effect('consume', `Evt${i - 1}`), effect('write', `status${i}`)],
      });
      continue;
    }
    const kinds: Effect['kind'][] = ['write', 'charge', 'publish'];
    const step: FlowStep = {
      node,
      effects: [effect(kinds[(i + j) % 3], kinds[(i + j) % 3] === 'publish' ? `Evt${i}` : `t${i}`), effect('notify', `n${i}`)],
      retries: (i + j) % 3,
    };
    if (j % 3 === 0 && i % 2 === 0) step.compensation = [effect('refund', `t${i}`)];
    steps.push(step);
  }
  return {
    name: `flow ${j}`,
    steps,
    saga: j % 3 === 0,
    guarantees: {
      noDoubleCharge: true,
      exactlyOnce: true,
      allOrCompensated: true,
      eventualDelivery: { expect: effect('write', 'status2'), withinMs: 60000 },
    },
  };
}

/** A document of eight services (some with a service time) and the given number of flows. */
export function generateDoc(flowCount: number): Document {
  const nodes: Record<string, Node> = {};
  const ids: string[] = [];
  for (let n = 0; n < 8; n++) {
    const id = `n${n}`;
    ids.push(id);
    nodes[id] = {
      type: n % 2 ? 'worker' : 'server',
      x: n * 200,
      y: 0,
      label: `Service ${n}`,
      ...(n % 3 === 0 ? { contract: { serviceTimeMs: { value: 15 + n * 5, prov: 'assumed' as const } } } : {}),
    };
  }
  const flows: Record<string, Flow> = {};
  for (let j = 0; j < flowCount; j++) flows[`f${j}`] = flowAt(j, ids);
  return {
    docVersion: 1,
    id: `bench-${flowCount}`,
    name: `bench ${flowCount}`,
    nodes,
    edges: {},
    flows,
    meta: { createdAt: '2026-01-01T00:00:00.000Z', modifiedAt: '2026-01-01T00:00:00.000Z' },
  };
}
