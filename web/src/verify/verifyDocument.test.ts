import type { Flow } from '@vantrel/document';
import { describe, expect, it } from 'vitest';
import { checkGuarantees } from './guaranteeChecks';
import { plainDecimal } from './plainDecimal';
import { enumerateScenarios, faultsFor, type Scenario } from './scenarios';
import type { TraceEntry } from './simTypes';
import { docWith, line, sagaFlow, starterFlow } from './testFlows';
import { runScenario, verifyDocument, verifyFlow } from './verifyDocument';

const doc = docWith({ api: {}, wk: { type: 'worker' }, ord: {}, pay: {}, inv: {} });
const scenarioOf = (flow: Flow, id: string) => enumerateScenarios(flow).find((s) => s.id === id) as Scenario;
const traceOf = (flow: Flow, id: string) => runScenario(doc, flow, scenarioOf(flow, id).fault);
const summary = (flow: Flow) => {
  const v = verifyFlow(doc, 'f1', flow);
  return { ...v, violations: v.violations.map((x) => [x.scenarioId, x.guarantee, x.title]) };
};

/** Two steps, the second queued: the first publishes and can be compensated. */
const sagaIntoQueue = (): Flow => ({
  name: 'Saga into a queue',
  saga: true,
  steps: [
    {
      node: 'api',
      effects: [{ kind: 'publish', target: 'Evt' }],
      compensation: [{ kind: 'delete', target: 'Evt' }],
    },
    { node: 'wk', delivery: 'atLeastOnce', effects: [{ kind: 'write', target: 'db' }] },
  ],
  guarantees: { allOrCompensated: true },
});

describe('scenarios', () => {
  it('gives one synchronous step without effects, retries or saga only the baseline and a crash', () => {
    expect(enumerateScenarios({ name: 'x', steps: [{ node: 'a', effects: [] }] })).toEqual([
      { id: 'baseline', fault: null, description: 'no fault — happy path' },
      { id: 'crash-before:0', fault: { rule: 'crash-before', step: 0 }, description: 'crash before step 1 (a) executes' },
    ]);
  });

  it('derives the starter’s scenarios and their faults', () => {
    const flow = starterFlow();
    const scenarios = enumerateScenarios(flow);
    expect(scenarios.map((s) => [s.id, s.description, faultsFor(flow, s.fault)])).toEqual([
      ['baseline', 'no fault — happy path', []],
      [
        'crash-before:0',
        'crash before step 1 (api) executes',
        [{ kind: 'crash', machine: 'svc:0', atMarker: 'pre', occurrence: 1, note: 'api crashes before step 1 executes' }],
      ],
      [
        'crash-mid:0',
        'crash mid-execution of step 1',
        [
          {
            kind: 'crash',
            machine: 'svc:0',
            atMarker: 'before-resp',
            occurrence: 1,
            note: 'api crashes after committing effects, before responding — caller sees a timeout',
          },
        ],
      ],
      [
        'timeout-success:0',
        'step 1 succeeds but its caller times out (believes it failed)',
        [
          {
            kind: 'delay',
            channel: 'resp:0',
            onMessage: 1,
            byMs: 1200,
            note: "step 1 succeeded but its response outran the caller's timeout — caller believes it FAILED",
          },
        ],
      ],
      [
        'crash-before:1',
        'crash before step 2 (wk) executes',
        [{ kind: 'crash', machine: 'consumer:1', atMarker: 'pre', occurrence: 1, note: 'wk crashes before step 2 executes' }],
      ],
      [
        'crash-mid:1',
        'crash after ack, before effects at step 2 (ack-early consumer)',
        [
          {
            kind: 'crash',
            machine: 'consumer:1',
            atMarker: 'after-ack-early',
            occurrence: 1,
            note: 'wk crashes after ack, before committing effects — broker sees success, message is GONE',
          },
        ],
      ],
      [
        'duplicate:1',
        "broker delivers step 2's message twice",
        [
          {
            kind: 'duplicate',
            channel: 'del:1',
            onMessage: 1,
            note: "broker delivers step 2's message a second time (at-least-once semantics)",
          },
        ],
      ],
    ]);
  });

  it('describes a queued step that acks after its effects, and a compensation crash', () => {
    const flow = sagaIntoQueue();
    flow.steps.push({ node: 'z', effects: [] });
    const byId = Object.fromEntries(enumerateScenarios(flow).map((s) => [s.id, [s.description, faultsFor(flow, s.fault)]]));
    expect(byId['crash-mid:1']).toEqual([
      'crash after effects, before ack at step 2 (broker redelivers)',
      [
        {
          kind: 'crash',
          machine: 'consumer:1',
          atMarker: 'after-effects',
          occurrence: 1,
          note: 'wk crashes after committing effects, before ack — at-least-once broker redelivers',
        },
      ],
    ]);
    expect(byId['crash-comp:0']).toEqual([
      'saga unwinds after a later failure, then crashes while compensating step 1',
      [
        { kind: 'crash', machine: 'svc:2', atMarker: 'pre', occurrence: 1, note: 'step 3 crashes (primary failure — the saga starts unwinding)' },
        {
          kind: 'crash',
          machine: 'svc:0',
          atMarker: 'comp-pre',
          occurrence: 1,
          note: 'crash during compensation of step 1 — remaining compensations never run',
        },
      ],
    ]);
  });

  it.each([
    ['a timeout-success of a queued step', 'timeout-success:1'],
    ['a compensation crash when the last step is queued', 'crash-comp:0'],
  ])('%s runs exactly as the baseline', (_name, id) => {
    const flow = sagaIntoQueue();
    expect(traceOf(flow, id)).toEqual(traceOf(flow, 'baseline'));
  });
});

describe('verification of the starter flow', () => {
  it('finds 3 clean scenarios and 4 violations', () => {
    expect(summary(starterFlow())).toEqual({
      flowId: 'f1',
      flowName: 'Main flow (starter)',
      scenarioCount: 7,
      cleanCount: 3,
      violations: [
        ['crash-mid:0', 'exactly-once', 'Step 2 processed 2 times'],
        ['timeout-success:0', 'exactly-once', 'Step 2 processed 2 times'],
        ['crash-mid:1', 'eventual-delivery', '"write:record-status" never happened'],
        ['duplicate:1', 'exactly-once', 'Step 2 processed 2 times'],
      ],
    });
  });

  it('writes the details with the scenario, node and times', () => {
    const { violations } = verifyFlow(doc, 'f1', starterFlow());
    expect(violations[0].detail).toBe(
      'Under "crash mid-execution of step 1", wk committed its effects on 2 separate deliveries. Duplicate side-effects (writes, notifications) escaped. Fix: make the consumer idempotent.',
    );
    expect(violations[2].detail).toBe(
      'Under "crash after ack, before effects at step 2 (ack-early consumer)", "RecordCreated" was published at t=25ms but the promised write to "record-status" never committed. The message was lost silently.',
    );
    expect(violations[2]).toMatchObject({
      scenarioId: 'crash-mid:1',
      scenarioDescription: 'crash after ack, before effects at step 2 (ack-early consumer)',
    });
    expect(violations[2].trace).toEqual(traceOf(starterFlow(), 'crash-mid:1'));
  });

  it('holds both runs of the second step after the caller’s retry under crash-mid:0', () => {
    expect(traceOf(starterFlow(), 'crash-mid:0').map(line)).toEqual([
      '5 step-start 0#1',
      '15 effect write:records 0#1',
      '25 effect publish:RecordCreated 0#1',
      '25 fault',
      '35 step-start 1#1',
      '35 ack 1#1',
      '45 effect consume:RecordCreated 1#1',
      '55 effect write:record-status 1#1',
      '55 flow-complete',
      '1000 retry 0#2',
      '1005 step-start 0#2',
      '1015 effect write:records 0#2',
      '1025 effect publish:RecordCreated 0#2',
      '1035 step-start 1#2',
      '1035 ack 1#2',
      '1045 effect consume:RecordCreated 1#2',
      '1055 effect write:record-status 1#2',
    ]);
  });

  it('traces a duplicate delivery in recording order, not time order', () => {
    const trace = traceOf(starterFlow(), 'duplicate:1');
    expect(trace.map(line)).toEqual([
      '5 step-start 0#1',
      '15 effect write:records 0#1',
      '25 effect publish:RecordCreated 0#1',
      '30 fault',
      '35 step-start 1#1',
      '35 ack 1#1',
      '45 effect consume:RecordCreated 1#1',
      '55 effect write:record-status 1#1',
      '55 flow-complete',
      '36 step-start 1#2',
      '36 ack 1#2',
      '46 effect consume:RecordCreated 1#2',
      '56 effect write:record-status 1#2',
    ]);
    expect(trace.map((e) => e.seq)).toEqual([...Array(13).keys()]);
  });
});

describe('verification of a three-step saga', () => {
  it('orphans the first two steps’ effects in 7 violations over 12 scenarios', () => {
    const s = summary(sagaFlow());
    expect(enumerateScenarios(sagaFlow()).map((x) => x.id)).toEqual([
      'baseline',
      'crash-before:0',
      'crash-mid:0',
      'timeout-success:0',
      'crash-comp:0',
      'crash-before:1',
      'crash-mid:1',
      'timeout-success:1',
      'crash-comp:1',
      'crash-before:2',
      'crash-mid:2',
      'timeout-success:2',
    ]);
    expect([s.scenarioCount, s.cleanCount]).toEqual([12, 6]);
    const orphan = (n: number) => `Step ${n}'s effects orphaned`;
    expect(s.violations).toEqual([
      ['crash-mid:0', 'all-or-compensated', orphan(1)],
      ['timeout-success:0', 'all-or-compensated', orphan(1)],
      ['crash-comp:0', 'all-or-compensated', orphan(1)],
      ['crash-mid:1', 'all-or-compensated', orphan(2)],
      ['timeout-success:1', 'all-or-compensated', orphan(2)],
      ['crash-comp:1', 'all-or-compensated', orphan(1)],
      ['crash-comp:1', 'all-or-compensated', orphan(2)],
    ]);
    expect(verifyFlow(doc, 'f1', sagaFlow()).violations[0].detail).toBe(
      'Under "crash mid-execution of step 1", the saga aborted but ord\'s committed effects (write:orders) were never compensated. Partial state persists forever.',
    );
  });

  it('stops the unwinding where the compensation crashes', () => {
    expect(traceOf(sagaFlow(), 'crash-comp:0').map(line).slice(5)).toEqual([
      '65 fault',
      '1060 compensate-start 1',
      '1067 comp refund:card 1#1',
      '1072 compensate-start 0',
      '1077 fault',
      '2072 flow-abort compensation chain interrupted — earlier steps remain uncompensated',
    ]);
  });

  it('reports the orphaned first step of a saga whose caller never confirmed it', () => {
    const flow = sagaIntoQueue();
    const trace = traceOf(flow, 'crash-mid:0').map(line);
    expect(trace).toContain('55 flow-complete');
    expect(trace).toContain('1000 flow-abort nothing to compensate');
    expect(summary(flow).violations.filter((v) => v[0] === 'crash-mid:0')).toEqual([
      ['crash-mid:0', 'all-or-compensated', "Step 1's effects orphaned"],
    ]);
  });
});

describe('guarantee checks', () => {
  const scenario: Scenario = { id: 's', fault: null, description: 'desc' };
  const effect = (t: number, kind: string, target: string, step = 0, attempt = 1, compensating = false): TraceEntry => ({
    kind: 'effect',
    t,
    seq: 0,
    step,
    node: 'svc:0',
    attempt,
    effect: { kind, target },
    compensating,
  });
  const flowWith = (guarantees: Flow['guarantees']): Flow => ({
    name: 'f',
    steps: [{ node: 'a', effects: [{ kind: 'charge', target: 'card' }] }],
    guarantees,
  });
  const titles = (flow: Flow, trace: TraceEntry[]) => checkGuarantees(flow, trace, scenario).map((v) => [v.title, v.detail]);

  it('counts committed charges per target, never compensating ones', () => {
    const trace = [
      effect(1, 'charge', 'card'),
      effect(2, 'charge', 'wallet'),
      effect(3, 'charge', 'card'),
      effect(4, 'charge', 'wallet', 0, 1, true),
    ];
    expect(titles(flowWith({ noDoubleCharge: true }), trace)).toEqual([
      [
        'Charged "card" 2 times',
        'Under "desc", 2 charge effects committed against "card". The customer pays twice. Fix: idempotency key on the charging step.',
      ],
    ]);
  });

  it('catches a retried charge end to end', () => {
    const flow: Flow = { ...flowWith({ noDoubleCharge: true }), steps: [{ node: 'pay', effects: [{ kind: 'charge', target: 'card' }], retries: 1 }] };
    expect(summary(flow).violations).toEqual([
      ['crash-mid:0', 'no-double-charge', 'Charged "card" 2 times'],
      ['timeout-success:0', 'no-double-charge', 'Charged "card" 2 times'],
    ]);
  });

  const promise = (withinMs: number) => flowWith({ eventualDelivery: { expect: { kind: 'write', target: 'db' }, withinMs } });
  it.each<[string, number, TraceEntry[], string[][]]>([
    ['in time', 30, [effect(25, 'publish', 'Evt'), effect(55, 'write', 'db')], []],
    ['late', 5, [effect(25, 'publish', 'Evt'), effect(55, 'write', 'db')], [['"write:db" too late', 'Committed 30ms after the trigger — budget is 5ms.']]],
    ['late, with a fractional budget', 1.5, [effect(25, 'publish', 'Evt'), effect(30, 'write', 'db')], [['"write:db" too late', 'Committed 5ms after the trigger — budget is 1.5ms.']]],
    ['before the trigger, whatever the budget', 1e-7, [effect(5, 'write', 'db'), effect(25, 'publish', 'Evt')], []],
    ['without any publish', 1, [effect(5, 'write', 'other')], []],
    ['compensating effects neither trigger nor fulfil', 1, [effect(5, 'publish', 'Evt', 0, 1, true)], []],
    [
      'never, triggered by the first publish whatever its target',
      60000,
      [effect(7, 'publish', 'First'), effect(9, 'publish', 'Evt'), effect(12, 'write', 'db', 0, 1, true)],
      [
        [
          '"write:db" never happened',
          'Under "desc", "First" was published at t=7ms but the promised write to "db" never committed. The message was lost silently.',
        ],
      ],
    ],
  ])('eventual delivery: %s', (_name, withinMs, trace, expected) => {
    expect(titles(promise(withinMs), trace)).toEqual(expected);
  });

  it('checks compensation only when the flow aborted, and only for compensable steps that committed', () => {
    const flow: Flow = {
      name: 'f',
      steps: [
        { node: 'a', effects: [{ kind: 'write', target: 'x' }, { kind: 'notify', target: 'y' }], compensation: [{ kind: 'delete', target: 'x' }] },
        { node: 'b', effects: [{ kind: 'write', target: 'z' }] },
        { node: 'c', effects: [{ kind: 'write', target: 'w' }], compensation: [{ kind: 'delete', target: 'w' }] },
      ],
      guarantees: { allOrCompensated: true },
    };
    const committed = [effect(1, 'write', 'x', 0), effect(2, 'write', 'z', 1)];
    const abort: TraceEntry = { kind: 'flow-abort', t: 9, seq: 0, reason: 'r' };
    expect(titles(flow, committed)).toEqual([]);
    expect(titles(flow, [...committed, abort])).toEqual([
      [
        "Step 1's effects orphaned",
        'Under "desc", the saga aborted but a\'s committed effects (write:x, notify:y) were never compensated. Partial state persists forever.',
      ],
    ]);
    expect(titles(flow, [...committed, effect(5, 'delete', 'x', 0, 1, true), abort])).toEqual([]);
  });

  it('reports nothing for a flow without guarantees', () => {
    expect(checkGuarantees({ ...starterFlow(), guarantees: undefined }, traceOf(starterFlow(), 'duplicate:1'), scenario)).toEqual([]);
  });
});

describe('verifyDocument', () => {
  it('verifies flows with steps in map order and totals the report', () => {
    const flows: Record<string, Flow> = {
      b: sagaFlow(),
      '10': { name: 'empty', steps: [] },
      '2': starterFlow(),
      a: { name: 'plain', steps: [{ node: 'api', effects: [] }] },
    };
    const report = verifyDocument(docWith({ api: {} }, flows));
    expect(report.flows.map((f) => [f.flowId, f.scenarioCount, f.cleanCount, f.violations.length])).toEqual([
      ['2', 7, 3, 4],
      ['b', 12, 6, 7],
      ['a', 2, 2, 0],
    ]);
    expect([report.totalScenarios, report.totalViolations]).toEqual([21, 11]);
  });

  it('gives an empty report when no flow has steps', () => {
    expect(verifyDocument(docWith({}, { f: { name: 'x', steps: [] } }))).toEqual({ flows: [], totalScenarios: 0, totalViolations: 0 });
    expect(verifyDocument(docWith())).toEqual({ flows: [], totalScenarios: 0, totalViolations: 0 });
  });

  it('is deterministic: the same document twice gives deep-equal reports', () => {
    const d = docWith({ api: {} }, { s: starterFlow(), g: sagaFlow(), q: sagaIntoQueue() });
    expect(verifyDocument(d)).toEqual(verifyDocument(structuredClone(d)));
  });
});

describe('plainDecimal', () => {
  it.each([
    [60000, '60000'],
    [1.5, '1.5'],
    [-3, '-3'],
    [1e21, '1000000000000000000000'],
    [1.25e22, '12500000000000000000000'],
    [1e-7, '0.0000001'],
    [-2.5e-8, '-0.000000025'],
  ])('%d → %s', (n, text) => {
    expect(plainDecimal(n)).toBe(text);
  });
});
