import { EventQueue } from './eventQueue';
import type {
  ChannelFault,
  CrashFault,
  EffectOptions,
  MachineContext,
  SimChannel,
  SimFault,
  SimMachine,
  SimMessage,
  SimModel,
  SimRecord,
  TraceEntry,
} from './simTypes';

/** Most events processed in one run. */
export const MAX_SIM_EVENTS = 20000;
/** No event later than this is processed. */
export const MAX_SIM_TIME_MS = 600000;

const DEFAULT_LATENCY_MS = 5;
const HOLD_RETRY_MS = 100;

type SimEvent =
  | { t: number; seq: number; kind: 'deliver'; msg: SimMessage }
  | { t: number; seq: number; kind: 'timer'; machine: string; type: string; payload: SimRecord }
  | { t: number; seq: number; kind: 'restart'; machine: string };

interface MachineState {
  machine: SimMachine;
  durable: SimRecord;
  volatile: SimRecord;
  crashed: boolean;
  /** Passes per marker name; carried across crashes. */
  markers: Map<string, number>;
}

type Action =
  | { a: 'send'; channel: string; to: string; type: string; payload: SimRecord }
  | { a: 'timer'; type: string; delayMs: number; payload: SimRecord }
  | { a: 'effect'; effect: unknown; options: EffectOptions }
  | { a: 'durable'; key: string; value: unknown }
  | { a: 'log'; entry: SimRecord & { kind: string } }
  | { a: 'marker'; name: string };

/** What a handler sees; it only records actions, which the run replays afterwards. */
class RecordingContext implements MachineContext {
  constructor(
    readonly t: number,
    readonly self: string,
    readonly volatile: SimRecord,
    readonly durable: SimRecord,
    readonly msg: SimMessage,
    private readonly actions: Action[],
  ) {}

  send(channel: string, to: string, type: string, payload: SimRecord = {}): void {
    this.actions.push({ a: 'send', channel, to, type, payload });
  }
  timer(type: string, delayMs: number, payload: SimRecord = {}): void {
    this.actions.push({ a: 'timer', type, delayMs, payload });
  }
  effect(effect: unknown, options: EffectOptions): void {
    this.actions.push({ a: 'effect', effect, options });
  }
  write(key: string, value: unknown): void {
    this.durable[key] = value;
    this.actions.push({ a: 'durable', key, value });
  }
  log(entry: SimRecord & { kind: string }): void {
    this.actions.push({ a: 'log', entry });
  }
  marker(name: string): void {
    this.actions.push({ a: 'marker', name });
  }
}

/** All state of one run; nothing outlives it. */
class Run {
  readonly machines = new Map<string, MachineState>();
  readonly channels = new Map<string, SimChannel>();
  readonly sent = new Map<string, number>();
  readonly queue = new EventQueue<SimEvent>();
  readonly trace: TraceEntry[] = [];
  private readonly crashFaults: { index: number; fault: CrashFault }[] = [];
  private readonly channelFaults: { index: number; fault: ChannelFault }[] = [];
  /** Fired flags by position in the fault list, so the fault records themselves stay untouched. */
  private readonly fired: boolean[];

  constructor(model: SimModel, faults: SimFault[]) {
    for (const machine of model.machines) {
      this.machines.set(machine.id, {
        machine,
        durable: clonePlain(machine.durable ?? {}),
        volatile: clonePlain(machine.volatile ?? {}),
        crashed: false,
        markers: new Map(),
      });
    }
    for (const channel of model.channels) this.channels.set(channel.id, channel);
    faults.forEach((fault, index) => {
      if ('channel' in fault) this.channelFaults.push({ index, fault });
      else if (fault.kind === 'crash') this.crashFaults.push({ index, fault });
    });
    this.fired = faults.map(() => false);
  }

  record(entry: SimRecord & { kind: string }, t: number): void {
    this.trace.push({ ...entry, t, seq: this.trace.length });
  }

  handle(state: MachineState, t: number, msg: SimMessage): void {
    const actions: Action[] = [];
    const id = state.machine.id;
    state.machine.onMessage(new RecordingContext(t, id, state.volatile, { ...state.durable }, msg, actions));
    let c = t;
    for (const action of actions) {
      switch (action.a) {
        case 'marker': {
          const k = (state.markers.get(action.name) ?? 0) + 1;
          state.markers.set(action.name, k);
          if (this.crashAt(state, action.name, k, c)) return;
          break;
        }
        case 'send':
          this.send(c, id, action.channel, action.to, action.type, action.payload);
          break;
        case 'timer':
          this.queue.push({
            t: c + action.delayMs,
            seq: 0,
            kind: 'timer',
            machine: id,
            type: action.type,
            payload: action.payload,
          });
          break;
        case 'effect': {
          const { step, attempt, compensating = false, dtMs = 1 } = action.options;
          c += dtMs;
          this.record({ kind: 'effect', step, node: id, attempt, effect: action.effect, compensating }, c);
          break;
        }
        case 'durable':
          state.durable[action.key] = action.value;
          break;
        case 'log':
          this.record(action.entry, c);
          break;
      }
    }
  }

  /** Strikes the first matching crash fault, if any; true when the machine went down. */
  private crashAt(state: MachineState, marker: string, occurrence: number, c: number): boolean {
    const id = state.machine.id;
    for (const { index, fault } of this.crashFaults) {
      if (this.fired[index] || fault.machine !== id || fault.atMarker !== marker) continue;
      if (fault.occurrence !== occurrence) continue;
      this.fired[index] = true;
      this.record({ kind: 'fault', note: fault.note }, c);
      state.crashed = true;
      state.volatile = clonePlain(state.machine.volatile ?? {});
      const restart = state.machine.restartAfterMs;
      if (restart !== undefined) this.queue.push({ t: c + restart, seq: 0, kind: 'restart', machine: id });
      return true;
    }
    return false;
  }

  private send(t: number, from: string, channel: string, to: string, type: string, payload: SimRecord): void {
    const latency = this.channels.get(channel)?.latencyMs ?? DEFAULT_LATENCY_MS;
    const n = (this.sent.get(channel) ?? 0) + 1;
    this.sent.set(channel, n);
    let arrival = t + latency;
    let copies = 1;
    for (const { index, fault } of this.channelFaults) {
      if (this.fired[index] || fault.channel !== channel || fault.onMessage !== n) continue;
      this.fired[index] = true;
      this.record({ kind: 'fault', note: fault.note }, t);
      switch (fault.kind) {
        case 'drop':
          copies = 0;
          break;
        case 'duplicate':
          copies = 2;
          break;
        case 'delay':
          arrival = t + fault.byMs;
          break;
        case 'reorder':
          arrival = t + 3 * latency;
          break;
      }
    }
    const msg: SimMessage = { channel, from, to, type, payload };
    for (let k = 0; k < copies; k++) this.queue.push({ t: arrival + k, seq: 0, kind: 'deliver', msg });
  }
}

/**
 * Runs a model under a list of faults and returns the trace in recording order (which is not
 * time order: a handler's clock may run ahead of events processed after it). Deterministic and
 * pure: the same model and faults always give the same trace, and neither argument is changed.
 */
export function simulate(model: SimModel, faults: SimFault[]): TraceEntry[] {
  const run = new Run(model, faults);
  for (const boot of model.boot) {
    const payload = clonePlain(boot.payload ?? {});
    run.queue.push({ t: 0, seq: 0, kind: 'deliver', msg: { channel: 'boot', from: 'boot', to: boot.to, type: boot.type, payload } });
  }
  let processed = 0;
  for (let event = run.queue.pop(); event; event = run.queue.pop()) {
    if (event.t > MAX_SIM_TIME_MS || processed === MAX_SIM_EVENTS) break;
    processed++;
    if (event.kind === 'restart') {
      const state = run.machines.get(event.machine);
      if (state) state.crashed = false;
    } else if (event.kind === 'timer') {
      const state = run.machines.get(event.machine);
      if (!state || state.crashed) continue;
      const id = event.machine;
      run.handle(state, event.t, { channel: 'timer', from: id, to: id, type: event.type, payload: event.payload });
    } else {
      const state = run.machines.get(event.msg.to);
      if (!state) continue;
      if (!state.crashed) run.handle(state, event.t, event.msg);
      else if (run.channels.get(event.msg.channel)?.holdWhileDown) {
        run.queue.push({ t: event.t + HOLD_RETRY_MS, seq: 0, kind: 'deliver', msg: event.msg });
      }
    }
  }
  return run.trace;
}

/** Deep copy of plain data (records, lists, primitives). */
function clonePlain<T>(value: T): T {
  if (Array.isArray(value)) return value.map(clonePlain) as T;
  if (value !== null && typeof value === 'object') {
    const out: SimRecord = {};
    for (const [k, v] of Object.entries(value)) out[k] = clonePlain(v);
    return out as T;
  }
  return value;
}
