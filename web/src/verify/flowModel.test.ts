import type { Flow, FlowStep } from '@vantrel/document';
import { describe, expect, it } from 'vitest';
import { buildFlowModel, effectSpacing, serviceTimeOf } from './flowModel';
import { simulate } from './simulate';
import type { SimFault } from './simTypes';
import { docWith, line, sagaFlow, starterFlow } from './testFlows';

const crash = (machine: string, atMarker: string, occurrence = 1): SimFault => ({
  kind: 'crash',
  machine,
  atMarker,
  occurrence,
  note: `${machine}@${atMarker}#${occurrence}`,
});

const run = (flow: Flow, faults: SimFault[] = [], doc = docWith()) => simulate(buildFlowModel(doc, flow), faults).map(line);

const flowOf = (...steps: FlowStep[]): Flow => ({ name: 'f', steps });

/** A synchronous step publishing to a queued one, whose ack mode and idempotency vary. */
const publishThenQueued = (queued: Partial<FlowStep> = {}): Flow =>
  flowOf(
    { node: 'api', effects: [{ kind: 'publish', target: 'Evt' }] },
    { node: 'wk', delivery: 'atLeastOnce', effects: [{ kind: 'write', target: 'db' }], ...queued },
  );

describe('effect spacing', () => {
  it.each([
    [20, 2, 10],
    [25, 2, 13],
    [0, 2, 1],
    [20, 0, 20],
    [7, 3, 2],
  ])('service time %d ms over %d effects: %d ms each', (serviceMs, effects, expected) => {
    expect(effectSpacing(serviceMs, effects)).toBe(expected);
  });

  it('takes the node contract value, else 20 ms for any kind of node', () => {
    const doc = docWith({
      db: { type: 'database', contract: { serviceTimeMs: { value: 50, prov: 'assumed' } } },
      w: { type: 'worker' },
    });
    expect([serviceTimeOf(doc, 'db'), serviceTimeOf(doc, 'w'), serviceTimeOf(doc, 'missing')]).toEqual([50, 20, 20]);
    const twoEffects = flowOf({ node: 'db', effects: [{ kind: 'write', target: 'a' }, { kind: 'write', target: 'b' }] });
    expect(run(twoEffects, [], doc).filter((l) => l.includes('effect'))).toEqual(['30 effect write:a 0#1', '55 effect write:b 0#1']);
  });
});

describe('buildFlowModel', () => {
  it('lists the caller first, then each step’s service or broker and consumer, with their channels', () => {
    const model = buildFlowModel(docWith(), starterFlow());
    expect(model.machines.map((m) => [m.id, m.durable, m.restartAfterMs])).toEqual([
      ['caller', { confirmed: [], aborted: false, compIdx: -1 }, undefined],
      ['svc:0', { done: false }, 300],
      ['broker:1', { pending: false, acked: false, attempt: 0 }, undefined],
      ['consumer:1', { done: false, deliveries: 0, completed: false }, 300],
    ]);
    expect(model.channels).toEqual([
      { id: 'req:0', latencyMs: 5 },
      { id: 'resp:0', latencyMs: 5 },
      { id: 'comp:0', latencyMs: 5 },
      { id: 'compack:0', latencyMs: 5 },
      { id: 'enq:1', latencyMs: 5 },
      { id: 'del:1', latencyMs: 5, holdWhileDown: true },
      { id: 'ackch:1', latencyMs: 5 },
    ]);
    expect(model.boot).toEqual([{ to: 'caller', type: 'start' }]);
  });
});

describe('flow model runs', () => {
  it.each<[string, Flow, SimFault[], string[]]>([
    [
      'starter baseline: the queued step runs off the publish',
      starterFlow(),
      [],
      [
        '5 step-start 0#1',
        '15 effect write:records 0#1',
        '25 effect publish:RecordCreated 0#1',
        '35 step-start 1#1',
        '35 ack 1#1',
        '45 effect consume:RecordCreated 1#1',
        '55 effect write:record-status 1#1',
        '55 flow-complete',
      ],
    ],
    [
      'three-step saga baseline',
      sagaFlow(),
      [],
      [
        '5 step-start 0#1',
        '25 effect write:orders 0#1',
        '35 step-start 1#1',
        '55 effect charge:card 1#1',
        '65 step-start 2#1',
        '85 effect reserve:stock 2#1',
        '90 flow-complete',
      ],
    ],
    [
      'the saga unwinds newest first after its third step crashes',
      sagaFlow(),
      [crash('svc:2', 'pre')],
      [
        '5 step-start 0#1',
        '25 effect write:orders 0#1',
        '35 step-start 1#1',
        '55 effect charge:card 1#1',
        '65 step-start 2#1',
        '65 fault',
        '1060 compensate-start 1',
        '1067 comp refund:card 1#1',
        '1072 compensate-start 0',
        '1079 comp delete:orders 0#1',
        '1084 flow-abort saga fully unwound',
      ],
    ],
    [
      'a timeout without retries aborts 1000 ms after the request',
      flowOf({ node: 'a', effects: [] }),
      [crash('svc:0', 'pre')],
      ['5 step-start 0#1', '5 fault', '1000 flow-abort step 1 timed out after 1 attempt(s)'],
    ],
    [
      'retries 2 against three crashes: two retries, then the abort',
      flowOf({ node: 'a', effects: [], retries: 2 }),
      [crash('svc:0', 'pre', 1), crash('svc:0', 'pre', 2), crash('svc:0', 'pre', 3)],
      [
        '5 step-start 0#1',
        '5 fault',
        '1000 retry 0#2',
        '1005 step-start 0#2',
        '1005 fault',
        '2000 retry 0#3',
        '2005 step-start 0#3',
        '2005 fault',
        '3000 flow-abort step 1 timed out after 3 attempt(s)',
      ],
    ],
    [
      'a late response of an earlier attempt confirms the step',
      flowOf({ node: 'a', effects: [{ kind: 'write', target: 'x' }], retries: 1 }, { node: 'b', effects: [] }),
      [{ kind: 'delay', channel: 'resp:0', onMessage: 1, byMs: 1002, note: 'slow' }],
      [
        '5 step-start 0#1',
        '25 effect write:x 0#1',
        '25 fault',
        '1000 retry 0#2',
        '1005 step-start 0#2',
        '1025 effect write:x 0#2',
        '1032 step-start 1#1',
        '1037 flow-complete',
      ],
    ],
    [
      'an idempotent service skips its effects on a repeat attempt',
      flowOf({ node: 'a', effects: [{ kind: 'write', target: 'x' }], retries: 1, idempotent: true }),
      [crash('svc:0', 'before-resp')],
      [
        '5 step-start 0#1',
        '25 effect write:x 0#1',
        '25 fault',
        '1000 retry 0#2',
        '1005 step-start 0#2',
        '1005 effect-skipped 0#2',
        '1010 flow-complete',
      ],
    ],
    [
      'a consumer crashing on its first three deliveries gets two redeliveries and no more',
      publishThenQueued(),
      [crash('consumer:1', 'pre', 1), crash('consumer:1', 'pre', 2), crash('consumer:1', 'pre', 3)],
      [
        '5 step-start 0#1',
        '25 effect publish:Evt 0#1',
        '35 step-start 1#1',
        '35 fault',
        '530 redelivery 1#2',
        '535 step-start 1#2',
        '535 fault',
        '1030 redelivery 1#3',
        '1035 step-start 1#3',
        '1035 fault',
      ],
    ],
    [
      'a consumer crashing before its ack commits again on the redelivery',
      publishThenQueued(),
      [crash('consumer:1', 'after-effects')],
      [
        '5 step-start 0#1',
        '25 effect publish:Evt 0#1',
        '35 step-start 1#1',
        '55 effect write:db 1#1',
        '55 fault',
        '530 redelivery 1#2',
        '535 step-start 1#2',
        '555 effect write:db 1#2',
        '555 ack 1#2',
        '555 flow-complete',
      ],
    ],
    [
      'an idempotent consumer skips on the redelivery',
      publishThenQueued({ idempotent: true }),
      [crash('consumer:1', 'after-effects')],
      [
        '5 step-start 0#1',
        '25 effect publish:Evt 0#1',
        '35 step-start 1#1',
        '55 effect write:db 1#1',
        '55 fault',
        '530 redelivery 1#2',
        '535 step-start 1#2',
        '535 effect-skipped 1#2',
        '535 ack 1#2',
        '535 flow-complete',
      ],
    ],
    [
      'a step without a publish never reaches the queued step after it',
      flowOf({ node: 'a', effects: [{ kind: 'write', target: 'x' }] }, { node: 'b', delivery: 'atLeastOnce', effects: [] }),
      [],
      ['5 step-start 0#1', '25 effect write:x 0#1'],
    ],
    ['a flow without steps completes at once', flowOf(), [], ['0 flow-complete']],
    ['a queued first step never runs', flowOf({ node: 'q', delivery: 'atLeastOnce', effects: [] }), [], []],
  ])('%s', (_name, flow, faults, expected) => {
    expect(run(flow, faults)).toEqual(expected);
  });

  it('names a missing step node in its log entries', () => {
    const trace = simulate(buildFlowModel(docWith(), flowOf({ node: 'ghost', effects: [] })), []);
    expect(trace[0]).toEqual({ kind: 'step-start', step: 0, node: 'ghost', attempt: 1, t: 5, seq: 0 });
  });

  it('builds a fresh model each time, so runs do not leak into each other', () => {
    const doc = docWith();
    const flow = sagaFlow();
    const faults = [crash('svc:2', 'pre')];
    expect(simulate(buildFlowModel(doc, flow), faults)).toEqual(simulate(buildFlowModel(doc, flow), faults));
    expect(flow).toEqual(sagaFlow());
  });
});
