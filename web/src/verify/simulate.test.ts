import { describe, expect, it } from 'vitest';
import { MAX_SIM_EVENTS, simulate, simulateCounted } from './simulate';
import type { MachineContext, SimFault, SimMachine, SimModel, TraceEntry } from './simTypes';

type Handler = (ctx: MachineContext) => void;

const machine = (id: string, onMessage: Handler, extra: Partial<SimMachine> = {}): SimMachine => ({
  id,
  onMessage,
  ...extra,
});

/** Logs every message it gets with its type and time. */
const recorder = (id: string, extra: Partial<SimMachine> = {}) =>
  machine(id, (ctx) => ctx.log({ kind: 'got', type: ctx.msg.type, channel: ctx.msg.channel }), extra);

const got = (trace: TraceEntry[]) => trace.filter((e) => e.kind === 'got').map((e) => [e.t, e.type]);
const brief = (trace: TraceEntry[]) => trace.map((e) => [e.t, e.kind, e.note ?? e.type ?? e.step]);

/** "a" waits until t=25 and then sends one message "m" on channel "c" to the recorder "b". */
function sendAt25(): SimModel {
  return {
    machines: [
      machine('a', (ctx) => {
        if (ctx.msg.type === 'go') ctx.timer('fire', 25);
        else ctx.send('c', 'b', 'm');
      }),
      recorder('b'),
    ],
    channels: [{ id: 'c', latencyMs: 5 }],
    boot: [{ to: 'a', type: 'go' }],
  };
}

describe('simulate: event order', () => {
  it('processes events of equal time in the order they were queued', () => {
    const model: SimModel = {
      machines: [
        machine('a', (ctx) => {
          if (ctx.msg.type === 'first') ctx.send('slow', 'b', 'm1');
          else {
            ctx.send('fast', 'b', 'm2');
            ctx.send('faster', 'b', 'early');
          }
        }),
        recorder('b'),
      ],
      channels: [
        { id: 'slow', latencyMs: 10 },
        { id: 'fast', latencyMs: 10 },
        { id: 'faster', latencyMs: 2 },
      ],
      boot: [
        { to: 'a', type: 'first' },
        { to: 'a', type: 'second' },
      ],
    };
    expect(got(simulate(model, []))).toEqual([
      [2, 'early'],
      [10, 'm1'],
      [10, 'm2'],
    ]);
  });

  it('gives an unlisted channel 5 ms and passes empty payloads for absent ones', () => {
    const model: SimModel = {
      machines: [
        machine('a', (ctx) => ctx.send('nowhere', 'b', 'm')),
        machine('b', (ctx) => ctx.log({ kind: 'got', payload: ctx.msg.payload, from: ctx.msg.from })),
      ],
      channels: [],
      boot: [{ to: 'a', type: 'go' }],
    };
    expect(simulate(model, [])).toEqual([{ kind: 'got', payload: {}, from: 'a', t: 5, seq: 0 }]);
  });

  it('replays effects on a local clock that later actions follow', () => {
    const model: SimModel = {
      machines: [
        machine('a', (ctx) => ctx.send('c', 'b', 'work')),
        machine('b', (ctx) => {
          ctx.effect({ what: 'one' }, { step: 0, attempt: 1, dtMs: 10 });
          ctx.effect({ what: 'two' }, { step: 0, attempt: 1, dtMs: 10 });
          ctx.log({ kind: 'after' });
          ctx.send('c', 'z', 'done');
        }),
        recorder('z'),
      ],
      channels: [{ id: 'c', latencyMs: 5 }],
      boot: [{ to: 'a', type: 'go' }],
    };
    expect(simulate(model, [])).toEqual([
      { kind: 'effect', step: 0, node: 'b', attempt: 1, effect: { what: 'one' }, compensating: false, t: 15, seq: 0 },
      { kind: 'effect', step: 0, node: 'b', attempt: 1, effect: { what: 'two' }, compensating: false, t: 25, seq: 1 },
      { kind: 'after', t: 25, seq: 2 },
      { kind: 'got', type: 'done', channel: 'c', t: 30, seq: 3 },
    ]);
  });

  it('writes each entry as its own fields, then t and seq, with the stamps winning over same-named fields', () => {
    const model: SimModel = {
      machines: [
        machine('a', (ctx) => {
          ctx.log({ kind: 'first', step: 1, node: 'n', attempt: 2, note: 'x' });
          ctx.log({ seq: 99, kind: 'own-stamps', t: -1 });
          ctx.marker('m');
        }),
      ],
      channels: [],
      boot: [{ to: 'a', type: 'go' }],
    };
    const trace = simulate(model, [{ kind: 'crash', machine: 'a', atMarker: 'm', occurrence: 1, note: 'down' }]);
    expect(trace.map((e) => Object.entries(e))).toEqual([
      [['kind', 'first'], ['step', 1], ['node', 'n'], ['attempt', 2], ['note', 'x'], ['t', 0], ['seq', 0]],
      [['seq', 1], ['kind', 'own-stamps'], ['t', 0]],
      [['kind', 'fault'], ['note', 'down'], ['t', 0], ['seq', 2]],
    ]);
    const effects = simulate({ ...model, machines: [machine('a', (ctx) => ctx.effect('e', { step: 0, attempt: 1 }))] }, []);
    expect(Object.keys(effects[0])).toEqual(['kind', 'step', 'node', 'attempt', 'effect', 'compensating', 't', 'seq']);
  });

  it('defaults an effect to 1 ms and keeps the compensating flag', () => {
    const model: SimModel = {
      machines: [
        machine('a', (ctx) => {
          ctx.effect('x', { step: 2, attempt: 3 });
          ctx.effect('y', { step: 2, attempt: 1, compensating: true });
        }),
      ],
      channels: [],
      boot: [{ to: 'a', type: 'go' }],
    };
    expect(simulate(model, []).map((e) => [e.t, e.effect, e.compensating])).toEqual([
      [1, 'x', false],
      [2, 'y', true],
    ]);
  });
});

describe('simulate: channel faults', () => {
  const note = (n: string) => n;
  it.each<[string, SimFault[], [number, string, unknown][]]>([
    ['no fault', [], [[30, 'got', 'm']]],
    [
      'duplicate: two copies 1 ms apart, the fault stamped at the send',
      [{ kind: 'duplicate', channel: 'c', onMessage: 1, note: note('dup') }],
      [
        [25, 'fault', 'dup'],
        [30, 'got', 'm'],
        [31, 'got', 'm'],
      ],
    ],
    [
      'delay: send time plus byMs, not plus the latency',
      [{ kind: 'delay', channel: 'c', onMessage: 1, byMs: 1200, note: 'late' }],
      [
        [25, 'fault', 'late'],
        [1225, 'got', 'm'],
      ],
    ],
    [
      'reorder: three latencies after the send',
      [{ kind: 'reorder', channel: 'c', onMessage: 1, note: 'reo' }],
      [
        [25, 'fault', 'reo'],
        [40, 'got', 'm'],
      ],
    ],
    ['drop', [{ kind: 'drop', channel: 'c', onMessage: 1, note: 'gone' }], [[25, 'fault', 'gone']]],
    [
      'several faults on one message apply in list order',
      [
        { kind: 'delay', channel: 'c', onMessage: 1, byMs: 100, note: 'd' },
        { kind: 'duplicate', channel: 'c', onMessage: 1, note: 'x2' },
      ],
      [
        [25, 'fault', 'd'],
        [25, 'fault', 'x2'],
        [125, 'got', 'm'],
        [126, 'got', 'm'],
      ],
    ],
    [
      'faults for another channel or another message never fire',
      [
        { kind: 'drop', channel: 'other', onMessage: 1, note: 'x' },
        { kind: 'drop', channel: 'c', onMessage: 2, note: 'y' },
      ],
      [[30, 'got', 'm']],
    ],
  ])('%s', (_name, faults, expected) => {
    expect(brief(simulate(sendAt25(), faults))).toEqual(expected);
  });

  it('counts messages when they are replayed, so a send cancelled by a crash is not counted', () => {
    // The first "work" crashes "a" before its send; the fault then strikes the second send.
    const model: SimModel = {
      machines: [
        machine(
          'a',
          (ctx) => {
            ctx.marker('pre');
            ctx.send('c', 'b', `m@${ctx.t}`);
          },
          { restartAfterMs: 1 },
        ),
        recorder('b'),
      ],
      channels: [{ id: 'c' }],
      boot: [
        { to: 'a', type: 'work' },
        { to: 'b', type: 'tick' },
      ],
    };
    model.machines.push(machine('kick', (ctx) => ctx.send('k', 'a', 'again')));
    model.boot.push({ to: 'kick', type: 'go' });
    const trace = simulate(model, [
      { kind: 'crash', machine: 'a', atMarker: 'pre', occurrence: 1, note: 'crash' },
      { kind: 'delay', channel: 'c', onMessage: 1, byMs: 50, note: 'delayed' },
    ]);
    expect(brief(trace)).toEqual([
      [0, 'fault', 'crash'],
      [0, 'got', 'tick'],
      [5, 'fault', 'delayed'],
      [55, 'got', 'm@5'],
    ]);
  });

  it('gives the same trace for the same faults twice and leaves model and faults untouched', () => {
    const model = sendAt25();
    model.machines[1].durable = { list: [1, 2] };
    const faults: SimFault[] = [{ kind: 'duplicate', channel: 'c', onMessage: 1, note: 'dup' }];
    const before = structuredClone({ faults, durable: model.machines[1].durable });
    const first = simulate(model, faults);
    const second = simulate(model, faults);
    expect(second).toEqual(first);
    expect(second.filter((e) => e.kind === 'fault')).toHaveLength(1);
    expect({ faults, durable: model.machines[1].durable }).toEqual(before);
  });
});

describe('simulate: crashes and restarts', () => {
  /** "b" counts in volatile state, writes around a marker and reports what it sees. */
  function crashModel(restartAfterMs?: number): SimModel {
    return {
      machines: [
        machine('a', (ctx) => {
          if (ctx.msg.type === 'go') {
            ctx.send('c', 'b', 'work');
            ctx.timer('again', 500);
          } else if (ctx.msg.type === 'again') {
            ctx.send('c', 'b', 'report');
            ctx.send('c', 'b', 'work');
          }
        }),
        machine(
          'b',
          (ctx) => {
            if (ctx.msg.type === 'report') {
              ctx.log({ kind: 'seen', durable: { ...ctx.durable }, count: ctx.volatile.count });
              return;
            }
            ctx.volatile.count = (ctx.volatile.count as number) + 1;
            ctx.write('before', ctx.t);
            ctx.effect('e1', { step: 0, attempt: 1, dtMs: 3 });
            ctx.marker('mid');
            ctx.write('after', ctx.t);
            ctx.effect('e2', { step: 0, attempt: 1 });
            ctx.log({ kind: 'finished' });
            ctx.send('c', 'a', 'reply');
          },
          { durable: { base: true }, volatile: { count: 0 }, restartAfterMs },
        ),
      ],
      channels: [{ id: 'c', latencyMs: 5 }],
      boot: [{ to: 'a', type: 'go' }],
    };
  }
  const crashMid: SimFault = { kind: 'crash', machine: 'b', atMarker: 'mid', occurrence: 1, note: 'b dies' };

  it('applies what was recorded before the marker, discards the rest and resets volatile state', () => {
    const trace = simulate(crashModel(100), [crashMid]);
    expect(trace.slice(0, 2).map((e) => [e.t, e.kind, e.effect ?? e.note])).toEqual([
      [8, 'effect', 'e1'],
      [8, 'fault', 'b dies'],
    ]);
    // At 505 "b" is up again with the write before the marker kept and its count reset.
    const seen = trace.find((e) => e.kind === 'seen');
    expect(seen).toMatchObject({ t: 505, durable: { base: true, before: 5 }, count: 0 });
    expect(trace.filter((e) => e.kind === 'finished').map((e) => e.t)).toEqual([509]);
  });

  it('keeps counting marker passes across a crash', () => {
    const trace = simulate(crashModel(100), [{ ...crashMid, occurrence: 2 }]);
    expect(brief(trace).filter((e) => e[1] !== 'effect')).toEqual([
      [9, 'finished', undefined],
      [505, 'seen', undefined],
      [508, 'fault', 'b dies'],
    ]);
  });

  it('keeps a machine without restartAfterMs down for the rest of the run', () => {
    const trace = simulate(crashModel(undefined), [crashMid]);
    expect(trace.map((e) => e.kind)).toEqual(['effect', 'fault']);
  });

  it('loses a timer that fires while its machine is down, even just before the restart', () => {
    const model: SimModel = {
      machines: [
        machine(
          'a',
          (ctx) => {
            if (ctx.msg.type !== 'go') return ctx.log({ kind: 'fired', type: ctx.msg.type, from: ctx.msg.from });
            ctx.timer('tick', 50);
            ctx.timer('tock', 70, { n: 1 });
            ctx.marker('die');
          },
          { restartAfterMs: 51 },
        ),
      ],
      channels: [],
      boot: [{ to: 'a', type: 'go' }],
    };
    const trace = simulate(model, [{ kind: 'crash', machine: 'a', atMarker: 'die', occurrence: 1, note: 'x' }]);
    expect(trace.map((e) => [e.t, e.kind, e.type, e.from])).toEqual([
      [0, 'fault', undefined, undefined],
      [70, 'fired', 'tock', 'a'],
    ]);
  });

  /**
   * "b" goes down at 0 and comes back after `restartAfterMs`; "a" sends it "m" on `channel`
   * (arriving at 0 or 5) and then "other", which arrives at 105.
   */
  function heldModel(restartAfterMs: number, channel: string): SimModel {
    return {
      machines: [
        machine('a', (ctx) => {
          ctx.send(channel, 'b', 'm');
          ctx.send('long', 'b', 'other');
        }),
        machine(
          'b',
          (ctx) => {
            if (ctx.msg.type === 'die') ctx.marker('die');
            else ctx.log({ kind: 'got', type: ctx.msg.type });
          },
          { restartAfterMs },
        ),
      ],
      channels: [
        { id: 'hold', latencyMs: 5, holdWhileDown: true },
        { id: 'hold0', latencyMs: 0, holdWhileDown: true },
        { id: 'plain', latencyMs: 5 },
        { id: 'long', latencyMs: 105 },
      ],
      boot: [
        { to: 'b', type: 'die' },
        { to: 'a', type: 'go' },
        { to: 'b', type: 'boot-msg' },
      ],
    };
  }
  const die: SimFault = { kind: 'crash', machine: 'b', atMarker: 'die', occurrence: 1, note: 'down' };

  it.each<[string, number, string, [number, unknown][]]>([
    // Re-offered at 105, behind "other" which was queued for 105 long before.
    ['held, re-offered behind what is queued for its new time', 100, 'hold', [[105, 'other'], [105, 'm']]],
    ['held until the first offer at or after the restart', 250, 'hold', [[305, 'm']]],
    // Arrives at 0, re-offered at 100 together with the restart, which was queued first.
    ['a restart and an offer at the same time: restart first', 100, 'hold0', [[100, 'm'], [105, 'other']]],
    ['lost on a channel that does not hold', 100, 'plain', [[105, 'other']]],
  ])('a message to a crashed machine: %s', (_name, restartAfterMs, channel, expected) => {
    // The boot message "boot-msg" to the crashed "b" is lost in every case.
    expect(got(simulate(heldModel(restartAfterMs, channel), [die]))).toEqual(expected);
  });
});

describe('simulate: limits', () => {
  it('processes an event at exactly 600000 ms and nothing later', () => {
    const model: SimModel = {
      machines: [
        machine('a', (ctx) => {
          ctx.log({ kind: 'tick' });
          ctx.timer('tick', 300000);
        }),
      ],
      channels: [],
      boot: [{ to: 'a', type: 'go' }],
    };
    expect(simulate(model, []).map((e) => e.t)).toEqual([0, 300000, 600000]);
  });

  it('stops after 20000 processed events, lost deliveries included', () => {
    // Each pass loses one message to a missing machine and sets a 1 ms timer: two events a pass.
    const model: SimModel = {
      machines: [
        machine('a', (ctx) => {
          ctx.log({ kind: 'tick' });
          ctx.send('instant', 'ghost', 'lost');
          ctx.timer('tick', 1);
        }),
      ],
      channels: [{ id: 'instant', latencyMs: 0 }],
      boot: [{ to: 'a', type: 'go' }],
    };
    const { trace, events } = simulateCounted(model, []);
    expect(events).toBe(MAX_SIM_EVENTS);
    expect(trace).toHaveLength(MAX_SIM_EVENTS / 2);
    expect(trace[trace.length - 1]).toMatchObject({ t: MAX_SIM_EVENTS / 2 - 1, seq: MAX_SIM_EVENTS / 2 - 1 });
  });
});
