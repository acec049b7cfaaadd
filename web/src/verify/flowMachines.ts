import type { Flow, FlowStep } from '@vantrel/document';
import type { MachineContext, SimMachine } from './simTypes';

/** The caller's timeout for each request and for each compensation. */
export const CALL_TIMEOUT_MS = 1000;
/** The broker's redelivery interval. */
export const REDELIVER_MS = 500;
/** Restart delay of a crashed service or consumer. */
export const RESTART_AFTER_MS = 300;
/** Most deliveries a broker makes of one enqueued message. */
export const MAX_DELIVERIES = 3;

/** One step as the machines see it. */
export interface StepPlan {
  index: number;
  step: FlowStep;
  queued: boolean;
  /** Time each of the step's effects takes. */
  dtMs: number;
  ids: StepIds;
}

/** Machine and channel ids of step i, made once per model rather than on every message. */
export interface StepIds {
  svc: string;
  broker: string;
  consumer: string;
  req: string;
  resp: string;
  comp: string;
  compack: string;
  enq: string;
  del: string;
  ackch: string;
}

export function stepIds(i: number): StepIds {
  return {
    svc: `svc:${i}`,
    broker: `broker:${i}`,
    consumer: `consumer:${i}`,
    req: `req:${i}`,
    resp: `resp:${i}`,
    comp: `comp:${i}`,
    compack: `compack:${i}`,
    enq: `enq:${i}`,
    del: `del:${i}`,
    ackch: `ackch:${i}`,
  };
}

const num = (value: unknown) => value as number;

function dispatchStep(ctx: MachineContext, plans: StepPlan[], i: number, attempt: number): void {
  if (i >= plans.length) return ctx.log({ kind: 'flow-complete' });
  if (plans[i].queued) return;
  const { ids } = plans[i];
  ctx.send(ids.req, ids.svc, 'req', { step: i, attempt });
  ctx.timer('timeout', CALL_TIMEOUT_MS, { step: i, attempt });
}

function abort(ctx: MachineContext, reason: string): void {
  ctx.log({ kind: 'flow-abort', reason });
  ctx.write('aborted', true);
}

/** Compensates `confirmed[k]` and, on its ack, the ones before; steps without compensation are skipped. */
function compensateFrom(ctx: MachineContext, plans: StepPlan[], confirmed: number[], k: number): void {
  for (; k >= 0; k--) {
    const g = confirmed[k];
    if (!plans[g].step.compensation?.length) continue;
    ctx.log({ kind: 'compensate-start', step: g });
    ctx.write('compIdx', k);
    const { ids } = plans[g];
    ctx.send(ids.comp, ids.svc, 'compensate', { step: g });
    ctx.timer('comp-timeout', CALL_TIMEOUT_MS, { idx: k });
    return;
  }
  abort(ctx, 'saga fully unwound');
}

function failStep(ctx: MachineContext, flow: Flow, plans: StepPlan[], confirmed: number[], reason: string): void {
  if (!flow.saga) return abort(ctx, reason);
  const k = confirmed.length - 1;
  ctx.write('compIdx', k);
  if (k < 0) abort(ctx, 'nothing to compensate');
  else compensateFrom(ctx, plans, confirmed, k);
}

/** Drives the journey: requests each synchronous step in turn, retries, and unwinds a saga. */
export function callerMachine(flow: Flow, plans: StepPlan[]): SimMachine {
  const onMessage = (ctx: MachineContext) => {
    const { durable, msg } = ctx;
    if (durable.aborted) return;
    // The procedures use the list as it stood when the handler started.
    const confirmed = durable.confirmed as number[];
    const payload = msg.payload;
    switch (msg.type) {
      case 'start':
        return dispatchStep(ctx, plans, 0, 1);
      case 'resp': {
        const i = num(payload.step);
        if (confirmed.includes(i)) return;
        ctx.write('confirmed', [...confirmed, i]);
        return dispatchStep(ctx, plans, i + 1, 1);
      }
      case 'timeout': {
        const i = num(payload.step);
        const attempt = num(payload.attempt);
        if (confirmed.includes(i)) return;
        if (attempt <= (plans[i].step.retries ?? 0)) {
          ctx.log({ kind: 'retry', step: i, attempt: attempt + 1 });
          return dispatchStep(ctx, plans, i, attempt + 1);
        }
        return failStep(ctx, flow, plans, confirmed, `step ${i + 1} timed out after ${attempt} attempt(s)`);
      }
      case 'comp-ack':
        return compensateFrom(ctx, plans, confirmed, num(durable.compIdx) - 1);
      case 'comp-timeout':
        if (num(durable.compIdx) < num(payload.idx)) return;
        return abort(ctx, 'compensation chain interrupted — earlier steps remain uncompensated');
    }
  };
  return { id: 'caller', durable: { confirmed: [], aborted: false, compIdx: -1 }, onMessage };
}

/** Performs a synchronous step on request and its compensation on demand. */
export function serviceMachine(plan: StepPlan, next: StepPlan | undefined): SimMachine {
  const { index: i, step, dtMs, ids } = plan;
  const enqueuesNext = !!next?.queued && step.effects.some((e) => e.kind === 'publish');
  const onMessage = (ctx: MachineContext) => {
    if (ctx.msg.type === 'req') {
      const attempt = num(ctx.msg.payload.attempt);
      ctx.log({ kind: 'step-start', step: i, node: step.node, attempt });
      ctx.marker('pre');
      if (step.idempotent && ctx.durable.done) {
        ctx.log({ kind: 'effect-skipped', step: i, attempt, note: 'idempotent — repeat attempt is a no-op' });
      } else {
        for (const effect of step.effects) ctx.effect(effect, { step: i, attempt, dtMs });
        ctx.write('done', true);
        if (next && enqueuesNext) ctx.send(next.ids.enq, next.ids.broker, 'enqueue');
      }
      ctx.marker('before-resp');
      ctx.send(ids.resp, 'caller', 'resp', { step: i });
    } else if (ctx.msg.type === 'compensate') {
      ctx.marker('comp-pre');
      for (const effect of step.compensation ?? []) {
        ctx.effect(effect, { step: i, attempt: 1, compensating: true, dtMs: 2 });
      }
      ctx.send(ids.compack, 'caller', 'comp-ack');
    }
  };
  return { id: ids.svc, durable: { done: false }, restartAfterMs: RESTART_AFTER_MS, onMessage };
}

/** At-least-once broker of a queued step: delivers, then redelivers until acknowledged. */
export function brokerMachine(plan: StepPlan): SimMachine {
  const { index: i, ids } = plan;
  const deliver = (ctx: MachineContext, attempt: number) => {
    ctx.send(ids.del, ids.consumer, 'deliver', { attempt });
    ctx.timer('redeliver', REDELIVER_MS);
  };
  const onMessage = (ctx: MachineContext) => {
    const { durable } = ctx;
    switch (ctx.msg.type) {
      case 'enqueue':
        ctx.write('pending', true);
        ctx.write('attempt', 1);
        return deliver(ctx, 1);
      case 'ack':
        ctx.write('acked', true);
        return ctx.write('pending', false);
      case 'redeliver': {
        if (durable.acked === true || durable.pending !== true) return;
        const d = num(durable.attempt) + 1;
        if (d > MAX_DELIVERIES) return;
        ctx.write('attempt', d);
        ctx.log({ kind: 'redelivery', step: i, attempt: d });
        return deliver(ctx, d);
      }
    }
  };
  return { id: ids.broker, durable: { pending: false, acked: false, attempt: 0 }, onMessage };
}

/** Consumer of a queued step; it numbers attempts by its own delivery count. */
export function consumerMachine(plan: StepPlan, isLast: boolean): SimMachine {
  const { index: i, step, dtMs, ids } = plan;
  const ackEarly = step.ack === 'before';
  const onMessage = (ctx: MachineContext) => {
    if (ctx.msg.type !== 'deliver') return;
    const { durable } = ctx;
    const attempt = num(durable.deliveries) + 1;
    ctx.write('deliveries', attempt);
    ctx.log({ kind: 'step-start', step: i, node: step.node, attempt });
    ctx.marker('pre');
    if (ackEarly) {
      ctx.send(ids.ackch, ids.broker, 'ack');
      ctx.log({ kind: 'ack', step: i, attempt, note: 'acked BEFORE effects (ack-early)' });
      ctx.marker('after-ack-early');
    }
    if (step.idempotent && durable.done) {
      ctx.log({ kind: 'effect-skipped', step: i, attempt, note: 'idempotent — repeat delivery is a no-op' });
    } else {
      for (const effect of step.effects) ctx.effect(effect, { step: i, attempt, dtMs });
      ctx.write('done', true);
    }
    ctx.marker('after-effects');
    if (!ackEarly) {
      ctx.send(ids.ackch, ids.broker, 'ack');
      ctx.log({ kind: 'ack', step: i, attempt, note: 'acked after effects' });
    }
    if (isLast && durable.completed !== true) {
      ctx.write('completed', true);
      ctx.log({ kind: 'flow-complete' });
    }
  };
  return {
    id: ids.consumer,
    durable: { done: false, deliveries: 0, completed: false },
    restartAfterMs: RESTART_AFTER_MS,
    onMessage,
  };
}
