/** A plain record of named values (state, payloads, log entries). */
export type SimRecord = Record<string, unknown>;

export interface SimMessage {
  /** Channel id; "boot" for boot messages, "timer" for timer firings. */
  channel: string;
  /** Sender machine id; "boot" for boot messages, the machine itself for its timers. */
  from: string;
  to: string;
  type: string;
  payload: SimRecord;
}

export interface EffectOptions {
  step: number;
  attempt: number;
  compensating?: boolean;
  /** Time the effect takes on the handler's clock; 1 when absent. */
  dtMs?: number;
}

export interface MachineContext {
  readonly t: number;
  readonly self: string;
  /** The machine's live volatile record: changes hold at once. */
  readonly volatile: SimRecord;
  /** A copy of the durable record taken when the handler started; `write` updates it at once. */
  readonly durable: Readonly<SimRecord>;
  readonly msg: SimMessage;
  send(channel: string, to: string, type: string, payload?: SimRecord): void;
  timer(type: string, delayMs: number, payload?: SimRecord): void;
  effect(effect: unknown, options: EffectOptions): void;
  write(key: string, value: unknown): void;
  log(entry: SimRecord & { kind: string }): void;
  /** A named point at which a crash fault can strike. */
  marker(name: string): void;
}

export interface SimMachine {
  id: string;
  durable?: SimRecord;
  volatile?: SimRecord;
  /** Delay after a crash until the machine runs again; absent means it stays down. */
  restartAfterMs?: number;
  onMessage(ctx: MachineContext): void;
}

export interface SimChannel {
  id: string;
  /** Transit time of every message; 5 when absent. */
  latencyMs?: number;
  /** Whether a message reaching a crashed machine is held and offered again instead of lost. */
  holdWhileDown?: boolean;
}

export interface SimBoot {
  to: string;
  type: string;
  payload?: SimRecord;
}

export interface SimModel {
  machines: SimMachine[];
  channels: SimChannel[];
  boot: SimBoot[];
}

export interface CrashFault {
  kind: 'crash';
  machine: string;
  atMarker: string;
  /** Which pass of the marker on that machine, counting from 1. */
  occurrence: number;
  note: string;
}

interface ChannelFaultBase {
  channel: string;
  /** Which message on the channel, counting from 1. */
  onMessage: number;
  note: string;
}

export interface DropFault extends ChannelFaultBase {
  kind: 'drop';
}
export interface DuplicateFault extends ChannelFaultBase {
  kind: 'duplicate';
}
export interface DelayFault extends ChannelFaultBase {
  kind: 'delay';
  byMs: number;
}
export interface ReorderFault extends ChannelFaultBase {
  kind: 'reorder';
}

export type ChannelFault = DropFault | DuplicateFault | DelayFault | ReorderFault;
export type SimFault = CrashFault | ChannelFault;

/** One line of a trace: the entry's own fields, then its time and its position in the trace. */
export interface TraceEntry {
  kind: string;
  t: number;
  seq: number;
  [field: string]: unknown;
}

export interface FaultEntry extends TraceEntry {
  kind: 'fault';
  note: string;
}

export interface EffectEntry extends TraceEntry {
  kind: 'effect';
  step: number;
  /** Id of the machine that committed the effect. */
  node: string;
  attempt: number;
  effect: unknown;
  compensating: boolean;
}

export function isEffectEntry(entry: TraceEntry): entry is EffectEntry {
  return entry.kind === 'effect';
}
