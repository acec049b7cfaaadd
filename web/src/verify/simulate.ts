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
  /** Passes per marker name, made on the first pass; carried across crashes. */
  markers: Map<string, number> | null;
  /** Whether any crash fault names this machine; passes are counted only then, as only a crash reads them. */
  targeted: boolean;
}

// Recorded actions live in one flat list per run, a fixed stride per action, so recording
// allocates nothing: [op, a, b, c, d, e]. The list is never truncated (that would drop its
// storage); `size` says how much of it the current handler filled.
const STRIDE = 6;
const OP_SEND = 0;
const OP_TIMER = 1;
const OP_EFFECT = 2;
const OP_DURABLE = 3;
const OP_LOG = 4;
const OP_MARKER = 5;

/** What a handler sees; it only records actions, which the run replays afterwards. */
class RecordingContext implements MachineContext {
  t = 0;
  self = '';
  volatile: SimRecord = {};
  durable: SimRecord = {};
  msg!: SimMessage;
  readonly ops: unknown[] = [];
  size = 0;

  private op(op: number, a: unknown, b?: unknown, c?: unknown, d?: unknown, e?: unknown): void {
    const ops = this.ops;
    const i = this.size;
    ops[i] = op;
    ops[i + 1] = a;
    ops[i + 2] = b;
    ops[i + 3] = c;
    ops[i + 4] = d;
    ops[i + 5] = e;
    this.size = i + STRIDE;
  }
  send(channel: string, to: string, type: string, payload: SimRecord = {}): void {
    this.op(OP_SEND, channel, to, type, payload);
  }
  timer(type: string, delayMs: number, payload: SimRecord = {}): void {
    this.op(OP_TIMER, type, delayMs, payload);
  }
  effect(effect: unknown, options: EffectOptions): void {
    this.op(OP_EFFECT, effect, options.step, options.attempt, options.compensating ?? false, options.dtMs ?? 1);
  }
  write(key: string, value: unknown): void {
    this.durable[key] = value;
    this.op(OP_DURABLE, key, value);
  }
  log(entry: SimRecord & { kind: string }): void {
    this.op(OP_LOG, entry);
  }
  marker(name: string): void {
    this.op(OP_MARKER, name);
  }
}

/** A channel as a run sees it: its settings and how many messages it has carried. */
interface ChannelState {
  latencyMs: number;
  holdWhileDown: boolean;
  sent: number;
}

/**
 * All state of one run; nothing outlives it. Machine and channel states are made when first
 * touched, since a run reaches only a few of a model's machines and channels; so few that a
 * scan of the touched ids beats building a Map every run.
 */
class Run {
  readonly queue = new EventQueue<SimEvent>();
  readonly trace: TraceEntry[] = [];
  private readonly machineIds: string[] = [];
  private readonly machineStates: (MachineState | null)[] = [];
  private readonly channelIds: string[] = [];
  private readonly channelStates: ChannelState[] = [];
  /** One context for the whole run: handlers run one at a time and must not keep it. */
  private readonly ctx = new RecordingContext();
  private readonly crashFaults: { index: number; fault: CrashFault }[] = [];
  private readonly channelFaults: { index: number; fault: ChannelFault }[] = [];
  /** Fired flags by position in the fault list, so the fault records themselves stay untouched. */
  private readonly fired: boolean[];

  constructor(
    private readonly model: SimModel,
    faults: SimFault[],
  ) {
    faults.forEach((fault, index) => {
      if ('channel' in fault) this.channelFaults.push({ index, fault });
      else if (fault.kind === 'crash') this.crashFaults.push({ index, fault });
    });
    this.fired = faults.map(() => false);
  }

  /** The state of a machine of the model, or null when there is no such machine. */
  machine(id: string): MachineState | null {
    const known = this.machineIds.indexOf(id);
    if (known >= 0) return this.machineStates[known];
    const machine = this.model.machines.find((m) => m.id === id);
    const state: MachineState | null = machine
      ? {
          machine,
          durable: clonePlain(machine.durable ?? {}),
          volatile: clonePlain(machine.volatile ?? {}),
          crashed: false,
          markers: null,
          targeted: this.crashFaults.some(({ fault }) => fault.machine === id),
        }
      : null;
    this.machineIds.push(id);
    this.machineStates.push(state);
    return state;
  }

  /** A channel's state; one the model does not list takes the defaults. */
  channel(id: string): ChannelState {
    const known = this.channelIds.indexOf(id);
    if (known >= 0) return this.channelStates[known];
    const listed = this.model.channels.find((c) => c.id === id);
    const state = { latencyMs: listed?.latencyMs ?? DEFAULT_LATENCY_MS, holdWhileDown: listed?.holdWhileDown === true, sent: 0 };
    this.channelIds.push(id);
    this.channelStates.push(state);
    return state;
  }

  record(entry: SimRecord & { kind: string }, t: number): void {
    // Object.assign, not a spread: entries come in many shapes, and a spread site that sees many
    // shapes is several times slower. Same keys in the same order either way.
    const out = Object.assign({}, entry) as TraceEntry;
    out.t = t;
    out.seq = this.trace.length;
    this.trace.push(out);
  }

  handle(state: MachineState, t: number, msg: SimMessage): void {
    const ctx = this.ctx;
    const ops = ctx.ops;
    const id = state.machine.id;
    ctx.size = 0;
    ctx.t = t;
    ctx.self = id;
    ctx.volatile = state.volatile;
    ctx.durable = Object.assign({}, state.durable);
    ctx.msg = msg;
    state.machine.onMessage(ctx);
    const size = ctx.size;
    let c = t;
    for (let i = 0; i < size; i += STRIDE) {
      switch (ops[i]) {
        case OP_MARKER: {
          if (!state.targeted) break;
          const name = ops[i + 1] as string;
          const markers = (state.markers ??= new Map());
          const k = (markers.get(name) ?? 0) + 1;
          markers.set(name, k);
          if (this.crashAt(state, name, k, c)) return;
          break;
        }
        case OP_SEND:
          this.send(c, id, ops[i + 1] as string, ops[i + 2] as string, ops[i + 3] as string, ops[i + 4] as SimRecord);
          break;
        case OP_TIMER:
          this.queue.push({
            t: c + (ops[i + 2] as number),
            seq: 0,
            kind: 'timer',
            machine: id,
            type: ops[i + 1] as string,
            payload: ops[i + 3] as SimRecord,
          });
          break;
        case OP_EFFECT:
          c += ops[i + 5] as number;
          this.trace.push({
            kind: 'effect',
            step: ops[i + 2],
            node: id,
            attempt: ops[i + 3],
            effect: ops[i + 1],
            compensating: ops[i + 4],
            t: c,
            seq: this.trace.length,
          });
          break;
        case OP_DURABLE:
          state.durable[ops[i + 1] as string] = ops[i + 2];
          break;
        case OP_LOG:
          this.record(ops[i + 1] as SimRecord & { kind: string }, c);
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
    const ch = this.channel(channel);
    const latency = ch.latencyMs;
    const n = ++ch.sent;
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
  return simulateCounted(model, faults).trace;
}

/** `simulate`, also telling how many events the run processed (for the benchmark). */
export function simulateCounted(model: SimModel, faults: SimFault[]): { trace: TraceEntry[]; events: number } {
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
      const state = run.machine(event.machine);
      if (state) state.crashed = false;
    } else if (event.kind === 'timer') {
      const state = run.machine(event.machine);
      if (!state || state.crashed) continue;
      const id = event.machine;
      run.handle(state, event.t, { channel: 'timer', from: id, to: id, type: event.type, payload: event.payload });
    } else {
      const state = run.machine(event.msg.to);
      if (!state) continue;
      if (!state.crashed) run.handle(state, event.t, event.msg);
      else if (run.channel(event.msg.channel).holdWhileDown) {
        run.queue.push({ t: event.t + HOLD_RETRY_MS, seq: 0, kind: 'deliver', msg: event.msg });
      }
    }
  }
  return { trace: run.trace, events: processed };
}

/** Deep copy of plain data (records, lists, primitives). */
function clonePlain<T>(value: T): T {
  if (typeof value !== 'object' || value === null) return value;
  if (Array.isArray(value)) return value.map(clonePlain) as T;
  const out: SimRecord = {};
  for (const k in value) if (Object.hasOwn(value, k)) out[k] = clonePlain((value as SimRecord)[k]);
  return out as T;
}
