import type { Flow } from '@vantrel/document';
import { CALL_TIMEOUT_MS } from './flowModel';
import type { SimFault } from './simTypes';

export type ScenarioRule =
  | 'crash-before'
  | 'crash-mid'
  | 'timeout-success'
  | 'duplicate-delivery'
  | 'crash-during-compensation';

export interface ScenarioFault {
  rule: ScenarioRule;
  /** 0-based step index. */
  step: number;
}

export interface Scenario {
  id: string;
  fault: ScenarioFault | null;
  description: string;
}

/** How far the timeout-success scenario delays a response: past the caller's 1000 ms timeout. */
const LATE_RESPONSE_MS = CALL_TIMEOUT_MS + 200;

const isQueued = (flow: Flow, s: number) => flow.steps[s].delivery === 'atLeastOnce';

/** The failures a flow's structure exposes: a baseline, then per step the rules that apply. */
export function enumerateScenarios(flow: Flow): Scenario[] {
  const out: Scenario[] = [{ id: 'baseline', fault: null, description: 'no fault — happy path' }];
  const add = (id: string, rule: ScenarioRule, step: number, description: string) =>
    out.push({ id: `${id}:${step}`, fault: { rule, step }, description });
  const last = flow.steps.length - 1;
  flow.steps.forEach((step, s) => {
    const n = s + 1;
    const queued = isQueued(flow, s);
    add('crash-before', 'crash-before', s, `crash before step ${n} (${step.node}) executes`);
    if (step.effects.length > 0) {
      const description = !queued
        ? `crash mid-execution of step ${n}`
        : step.ack === 'before'
          ? `crash after ack, before effects at step ${n} (ack-early consumer)`
          : `crash after effects, before ack at step ${n} (broker redelivers)`;
      add('crash-mid', 'crash-mid', s, description);
    }
    if ((step.retries ?? 0) > 0 || flow.saga) {
      add('timeout-success', 'timeout-success', s, `step ${n} succeeds but its caller times out (believes it failed)`);
    }
    if (queued) add('duplicate', 'duplicate-delivery', s, `broker delivers step ${n}'s message twice`);
    if (flow.saga && (step.compensation?.length ?? 0) > 0 && s !== last) {
      add('crash-comp', 'crash-during-compensation', s, `saga unwinds after a later failure, then crashes while compensating step ${n}`);
    }
  });
  return out;
}

/** The simulator faults of one scenario; none for the baseline. */
export function faultsFor(flow: Flow, fault: ScenarioFault | null): SimFault[] {
  if (!fault) return [];
  const s = fault.step;
  const n = s + 1;
  const step = flow.steps[s];
  const node = step.node;
  const queued = isQueued(flow, s);
  const target = queued ? `consumer:${s}` : `svc:${s}`;
  const crash = (machine: string, atMarker: string, note: string): SimFault => ({
    kind: 'crash',
    machine,
    atMarker,
    occurrence: 1,
    note,
  });
  switch (fault.rule) {
    case 'crash-before':
      return [crash(target, 'pre', `${node} crashes before step ${n} executes`)];
    case 'crash-mid':
      if (queued && step.ack === 'before') {
        return [
          crash(target, 'after-ack-early', `${node} crashes after ack, before committing effects — broker sees success, message is GONE`),
        ];
      }
      if (queued) {
        return [
          crash(target, 'after-effects', `${node} crashes after committing effects, before ack — at-least-once broker redelivers`),
        ];
      }
      return [crash(target, 'before-resp', `${node} crashes after committing effects, before responding — caller sees a timeout`)];
    case 'timeout-success':
      return [
        {
          kind: 'delay',
          channel: `resp:${s}`,
          onMessage: 1,
          byMs: LATE_RESPONSE_MS,
          note: `step ${n} succeeded but its response outran the caller's timeout — caller believes it FAILED`,
        },
      ];
    case 'duplicate-delivery':
      return [
        {
          kind: 'duplicate',
          channel: `del:${s}`,
          onMessage: 1,
          note: `broker delivers step ${n}'s message a second time (at-least-once semantics)`,
        },
      ];
    case 'crash-during-compensation': {
      const last = flow.steps.length;
      return [
        crash(`svc:${last - 1}`, 'pre', `step ${last} crashes (primary failure — the saga starts unwinding)`),
        crash(`svc:${s}`, 'comp-pre', `crash during compensation of step ${n} — remaining compensations never run`),
      ];
    }
  }
}
