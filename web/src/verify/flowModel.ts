import type { Document, Flow } from '@vantrel/document';
import { brokerMachine, callerMachine, consumerMachine, serviceMachine, stepIds, type StepPlan } from './flowMachines';
import type { SimChannel, SimMachine, SimModel } from './simTypes';

export { CALL_TIMEOUT_MS, MAX_DELIVERIES, REDELIVER_MS, RESTART_AFTER_MS } from './flowMachines';

const CHANNEL_LATENCY_MS = 5;
/** Verification's own fallback, the same for every kind of node. */
const FALLBACK_SERVICE_MS = 20;

/** A node's "serviceTimeMs" contract value, else 20 ms. */
export function serviceTimeOf(doc: Document, nodeId: string): number {
  const node = Object.hasOwn(doc.nodes, nodeId) ? doc.nodes[nodeId] : undefined;
  return node?.contract?.serviceTimeMs?.value ?? FALLBACK_SERVICE_MS;
}

/** Time each effect of a step takes: the service time shared out, halves up, at least 1 ms. */
export function effectSpacing(serviceTimeMs: number, effectCount: number): number {
  return Math.max(1, Math.floor(serviceTimeMs / Math.max(1, effectCount) + 0.5));
}

/**
 * Compiles a flow into a simulator model: the caller, then per step either its service or its
 * broker and consumer. A fresh model on every call; missing step nodes still get machines.
 */
export function buildFlowModel(doc: Document, flow: Flow): SimModel {
  const plans: StepPlan[] = flow.steps.map((step, i) => ({
    index: i,
    step,
    queued: step.delivery === 'atLeastOnce',
    dtMs: effectSpacing(serviceTimeOf(doc, step.node), step.effects.length),
    ids: stepIds(i),
  }));
  const machines: SimMachine[] = [callerMachine(flow, plans)];
  const channels: SimChannel[] = [];
  const channel = (id: string, holdWhileDown = false) =>
    channels.push(holdWhileDown ? { id, latencyMs: CHANNEL_LATENCY_MS, holdWhileDown } : { id, latencyMs: CHANNEL_LATENCY_MS });
  for (const plan of plans) {
    const { index: i, ids } = plan;
    if (plan.queued) {
      machines.push(brokerMachine(plan), consumerMachine(plan, i === plans.length - 1));
      channel(ids.enq);
      channel(ids.del, true);
      channel(ids.ackch);
    } else {
      machines.push(serviceMachine(plan, plans[i + 1]));
      channel(ids.req);
      channel(ids.resp);
      channel(ids.comp);
      channel(ids.compack);
    }
  }
  return { machines, channels, boot: [{ to: 'caller', type: 'start' }] };
}
