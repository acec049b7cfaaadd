import type { Effect, Flow } from '@vantrel/document';
import { plainDecimal } from './plainDecimal';
import type { Scenario } from './scenarios';
import { isEffectEntry, type EffectEntry, type TraceEntry } from './simTypes';

export type GuaranteeName = 'no-double-charge' | 'exactly-once' | 'eventual-delivery' | 'all-or-compensated';

export interface Violation {
  scenarioId: string;
  scenarioDescription: string;
  guarantee: GuaranteeName;
  title: string;
  detail: string;
  /** The scenario's whole trace, shared by all its violations. */
  trace: TraceEntry[];
}

/** An effect entry of the flow model, whose effect is the step's `Effect`. */
type FlowEffectEntry = EffectEntry & { effect: Effect };

const num = plainDecimal;

/** Checks a scenario's trace against the flow's laws, in a fixed order; none without guarantees. */
export function checkGuarantees(flow: Flow, trace: TraceEntry[], scenario: Scenario): Violation[] {
  const laws = flow.guarantees;
  if (!laws) return [];
  const committed: FlowEffectEntry[] = [];
  const compensated = new Set<number>();
  let aborted = false;
  for (const e of trace) {
    if (isEffectEntry(e)) {
      if (e.compensating) compensated.add(e.step);
      else committed.push(e as FlowEffectEntry);
    } else if (e.kind === 'flow-abort') aborted = true;
  }
  const under = `Under "${scenario.description}"`;
  const out: Violation[] = [];
  const violate = (guarantee: GuaranteeName, title: string, detail: string) =>
    out.push({ scenarioId: scenario.id, scenarioDescription: scenario.description, guarantee, title, detail, trace });

  if (laws.noDoubleCharge) {
    const charges = new Map<string, number>();
    for (const e of committed) {
      if (e.effect.kind === 'charge') charges.set(e.effect.target, (charges.get(e.effect.target) ?? 0) + 1);
    }
    for (const [target, count] of charges) {
      if (count < 2) continue;
      violate(
        'no-double-charge',
        `Charged "${target}" ${num(count)} times`,
        `${under}, ${num(count)} charge effects committed against "${target}". The customer pays twice. Fix: idempotency key on the charging step.`,
      );
    }
  }

  if (laws.exactlyOnce) {
    flow.steps.forEach((step, i) => {
      if (step.delivery !== 'atLeastOnce') return;
      const attempts = new Set(committed.filter((e) => e.step === i).map((e) => e.attempt));
      if (attempts.size < 2) return;
      violate(
        'exactly-once',
        `Step ${i + 1} processed ${attempts.size} times`,
        `${under}, ${step.node} committed its effects on ${attempts.size} separate deliveries. Duplicate side-effects (writes, notifications) escaped. Fix: make the consumer idempotent.`,
      );
    });
  }

  const promise = laws.eventualDelivery;
  const trigger = committed.find((e) => e.effect.kind === 'publish');
  if (promise && trigger) {
    const { kind, target } = promise.expect;
    const hit = committed.find((e) => e.effect.kind === kind && e.effect.target === target);
    if (!hit) {
      violate(
        'eventual-delivery',
        `"${kind}:${target}" never happened`,
        `${under}, "${trigger.effect.target}" was published at t=${num(trigger.t)}ms but the promised ${kind} to "${target}" never committed. The message was lost silently.`,
      );
    } else if (hit.t - trigger.t > promise.withinMs) {
      violate(
        'eventual-delivery',
        `"${kind}:${target}" too late`,
        `Committed ${num(hit.t - trigger.t)}ms after the trigger — budget is ${num(promise.withinMs)}ms.`,
      );
    }
  }

  if (laws.allOrCompensated && aborted) {
    flow.steps.forEach((step, i) => {
      if (!step.compensation?.length || compensated.has(i)) return;
      if (!committed.some((e) => e.step === i)) return;
      const declared = step.effects.map((e) => `${e.kind}:${e.target}`).join(', ');
      violate(
        'all-or-compensated',
        `Step ${i + 1}'s effects orphaned`,
        `${under}, the saga aborted but ${step.node}'s committed effects (${declared}) were never compensated. Partial state persists forever.`,
      );
    });
  }
  return out;
}
