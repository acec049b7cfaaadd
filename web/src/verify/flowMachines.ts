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
}

const svc = (i: number) => `svc:${i}`;
const broker = (i: number) => `broker:${i}`;
const consumer = (i: number) => `consumer:${i}`;

const num = (value: unknown) => value as number;

/** Drives the journey: requests each synchronous step in turn, retries, and unwinds a saga. */
export function callerMachine(flow: Flow, plans: StepPlan[]): SimMachine {
  const onMessage = (ctx: MachineContext) => {
    const { durable, msg } = ctx;
    if (durable.aborted) return;
    const confirmed = durable.confirmed as number[];
    const payload = msg.payload;

    const dispatchStep = (i: number, attempt: number) => {
      if (i >= plans.length) return ctx.log({ kind: 'flow-complete' });
      if (plans[i].queued) return;
      ctx.send(`req:${i}`, svc(i), 'req', { step: i, attempt });
      ctx.timer('timeout', CALL_TIMEOUT_MS, { step: i, attempt });
    };
    const abort = (reason: string) => {
      ctx.log({ kind: 'flow-abort', reason });
      ctx.write('aborted', true);
    };
    const compensateFrom = (k: number): void => {
      if (k < 0) return abort('saga fully unwound');
      const g = confirmed[k];
      if (!plans[g].step.compensation?.length) return compensateFrom(k - 1);
      ctx.log({ kind: 'compensate-start', step: g });
      ctx.write('compIdx', k);
      ctx.send(`comp:${g}`, svc(g), 'compensate', { step: g });
      ctx.timer('comp-timeout', CALL_TIMEOUT_MS, { idx: k });
    };
    const startUnwind = () => {
      const k = confirmed.length - 1;
      ctx.write('compIdx', k);
      if (k < 0) abort('nothing to compensate');
      else compensateFrom(k);
    };
    const failStep = (reason: string) => (flow.saga ? startUnwind() : abort(reason));

    switch (msg.type) {
      case 'start':
        return dispatchStep(0, 1);
      case 'resp': {
        const i = num(payload.step);
        if (confirmed.includes(i)) return;
        ctx.write('confirmed', [...confirmed, i]);
        return dispatchStep(i + 1, 1);
      }
      case 'timeout': {
        const i = num(payload.step);
        const attempt = num(payload.attempt);
        if (confirmed.includes(i)) return;
        if (attempt <= (plans[i].step.retries ?? 0)) {
          ctx.log({ kind: 'retry', step: i, attempt: attempt + 1 });
          return dispatchStep(i, attempt + 1);
        }
        return failStep(`step ${i + 1} timed out after ${attempt} attempt(s)`);
      }
      case 'comp-ack':
        return compensateFrom(num(durable.compIdx) - 1);
      case 'comp-timeout':
        if (num(durable.compIdx) < num(payload.idx)) return;
        return abort('compensation chain interrupted — earlier steps remain uncompensated');
    }
  };
  return { id: 'caller', durable: { confirmed: [], aborted: false, compIdx: -1 }, onMessage };
}

/** Performs a synchronous step on request and its compensation on demand. */
export function serviceMachine(plan: StepPlan, next: StepPlan | undefined): SimMachine {
  const { index: i, step, dtMs } = plan;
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
        if (enqueuesNext) ctx.send(`enq:${i + 1}`, broker(i + 1), 'enqueue');
      }
      ctx.marker('before-resp');
      ctx.send(`resp:${i}`, 'caller', 'resp', { step: i });
    } else if (ctx.msg.type === 'compensate') {
      ctx.marker('comp-pre');
      for (const effect of step.compensation ?? []) {
        ctx.effect(effect, { step: i, attempt: 1, compensating: true, dtMs: 2 });
      }
      ctx.send(`compack:${i}`, 'caller', 'comp-ack');
    }
  };
  return { id: svc(i), durable: { done: false }, restartAfterMs: RESTART_AFTER_MS, onMessage };
}

/** At-least-once broker of a queued step: delivers, then redelivers until acknowledged. */
export function brokerMachine(plan: StepPlan): SimMachine {
  const i = plan.index;
  const deliver = (ctx: MachineContext, attempt: number) => {
    ctx.send(`del:${i}`, consumer(i), 'deliver', { attempt });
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
  return { id: broker(i), durable: { pending: false, acked: false, attempt: 0 }, onMessage };
}

/** Consumer of a queued step; it numbers attempts by its own delivery count. */
export function consumerMachine(plan: StepPlan, isLast: boolean): SimMachine {
  const { index: i, step, dtMs } = plan;
  const ackEarly = step.ack === 'before';
  const onMessage = (ctx: MachineContext) => {
    if (ctx.msg.type !== 'deliver') return;
    const { durable } = ctx;
    const attempt = num(durable.deliveries) + 1;
    ctx.write('deliveries', attempt);
    ctx.log({ kind: 'step-start', step: i, node: step.node, attempt });
    ctx.marker('pre');
    if (ackEarly) {
      ctx.send(`ackch:${i}`, broker(i), 'ack');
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
      ctx.send(`ackch:${i}`, broker(i), 'ack');
      ctx.log({ kind: 'ack', step: i, attempt, note: 'acked after effects' });
    }
    if (isLast && durable.completed !== true) {
      ctx.write('completed', true);
      ctx.log({ kind: 'flow-complete' });
    }
  };
  return {
    id: consumer(i),
    durable: { done: false, deliveries: 0, completed: false },
    restartAfterMs: RESTART_AFTER_MS,
    onMessage,
  };
}
