import type { Effect, EffectKind, Flow, FlowStep, Guarantees } from '@vantrel/document';

// What the flow editors store for each input. The components hand these patches to the store's
// flow actions; an undefined member removes the key.

const MAX_RETRIES = 5;
export const DEFAULT_WITHIN_MS = 60000;

/** The retries field: a whole number from 0 to 5, empty or unreadable counting as 0; 0 is stored as absent. */
export function retriesEntry(text: string): number | undefined {
  const v = Number(text.trim() === '' ? 0 : text);
  const n = Number.isNaN(v) ? 0 : Math.trunc(Math.min(MAX_RETRIES, Math.max(0, v)));
  return n === 0 ? undefined : n;
}

/**
 * The "within" field: at least 1 ms; empty, zero or not a finite number mean the default. Infinity
 * would be written to the file as null and lose the document at the next read.
 */
export function withinEntry(text: string): number {
  const v = Number(text);
  if (text.trim() === '' || !Number.isFinite(v) || v === 0) return DEFAULT_WITHIN_MS;
  return Math.max(1, v);
}

export type Via = 'sync' | 'atLeastOnce';

/** Switching delivery: a queue keeps the step's ack (after when it had none); sync drops both. */
export function viaPatch(step: FlowStep, via: Via): Partial<FlowStep> {
  return via === 'atLeastOnce' ? { delivery: 'atLeastOnce', ack: step.ack ?? 'after' } : { delivery: undefined, ack: undefined };
}

export const flagPatch = (on: boolean): true | undefined => (on ? true : undefined);

export const compensationPatch = (list: Effect[]): Partial<FlowStep> => ({ compensation: list.length ? list : undefined });

/** The effect list with one more effect, or null when the target is blank. */
export function withEffect(list: readonly Effect[], kind: EffectKind, text: string): Effect[] | null {
  const target = text.trim();
  return target ? [...list, { kind, target }] : null;
}

export const withoutEffect = (list: readonly Effect[], index: number): Effect[] => list.filter((_, i) => i !== index);

type GuaranteeChange = { [K in keyof Guarantees]?: Guarantees[K] | undefined };

/** The flow's laws with each changed key set or removed; no key left removes `guarantees`. */
export function guaranteesPatch(flow: Flow, change: GuaranteeChange): Pick<Flow, 'guarantees'> {
  const next: Record<string, unknown> = { ...flow.guarantees };
  for (const [key, value] of Object.entries(change)) {
    if (value === undefined) delete next[key];
    else next[key] = value;
  }
  return { guarantees: Object.keys(next).length ? (next as Guarantees) : undefined };
}

type EventualDelivery = NonNullable<Guarantees['eventualDelivery']>;

export const DEFAULT_EVENTUAL: EventualDelivery = { expect: { kind: 'write', target: 'records' }, withinMs: DEFAULT_WITHIN_MS };

/** The expected target as typed, untrimmed; an empty text keeps the law as it was. */
export function expectTarget(law: EventualDelivery, text: string): EventualDelivery {
  return text === '' ? law : { ...law, expect: { ...law.expect, target: text } };
}
