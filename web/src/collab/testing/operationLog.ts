// The log of a collaboration run: every write of an element (a record of a collection, the name, the
// purpose, the budgets) with the value its writer held before it, and the check of the peers' final
// content against that log. Every written value is unique for its key, so "the value a writer held" names
// the write it saw: the writes of one key form a tree, each write a child of the one it replaced.
//
// Two writes that replaced the same value (neither saw the other) are concurrent, and either may win. A
// write is lost when the value it knowingly replaced is the final one; a value nobody wrote (final, or
// seen by a writer other than the one holding it locally), or an element gone without any delete, is a
// fault too.
import type { Document } from '@vantrel/document';
import { SHARED_COLLECTIONS, SHARED_SCALARS } from '../sharedDoc';
import { canonical } from './relayPeers';

export interface Operation {
  peer: number;
  /** "nodes/<id>" and the like for a record, or the field's name. */
  key: string;
  /** The canonical JSON written, or null for a removal. */
  value: string | null;
  /** The canonical JSON the writer held before, or null when it held none. */
  saw: string | null;
  /** A value the peer holds without writing it to the room (the invite link's placeholder's defaults). */
  local?: true;
}

/** Every shared element of a document as key → canonical JSON. */
export function elements(doc: Document): Map<string, string> {
  const out = new Map<string, string>();
  for (const key of SHARED_COLLECTIONS) for (const [id, record] of Object.entries(doc[key] ?? {})) out.set(`${key}/${id}`, canonical(record));
  for (const key of SHARED_SCALARS) if (doc[key]) out.set(key, canonical(doc[key]));
  if (doc.budgets) out.set('budgets', canonical(doc.budgets));
  return out;
}

/** The writes that turn `before` into `after`, by `peer`. */
export function operations(peer: number, before: Document | undefined, after: Document): Operation[] {
  const was = before ? elements(before) : new Map<string, string>();
  const now = elements(after);
  const ops: Operation[] = [];
  for (const [key, value] of now) if (was.get(key) !== value) ops.push({ peer, key, value, saw: was.get(key) ?? null });
  for (const [key, saw] of was) if (!now.has(key)) ops.push({ peer, key, value: null, saw });
  return ops;
}

const show = (op: Operation) => `peer ${op.peer}'s ${op.value === null ? 'removal' : `write ${op.value}`} over ${op.saw ?? 'nothing'}`;

/** Whether a value of `key` was written to the room, or is one `peer` holds on its own. */
function origins(log: readonly Operation[]) {
  const written = new Set<string>();
  const local = new Set<string>();
  for (const op of log) if (op.value !== null) (op.local ? local : written).add(`${op.local ? op.peer : ''}\u0000${op.key}\u0000${op.value}`);
  return {
    written: (key: string, value: string) => written.has(`\u0000${key}\u0000${value}`),
    known: (peer: number, key: string, value: string) => written.has(`\u0000${key}\u0000${value}`) || local.has(`${peer}\u0000${key}\u0000${value}`),
  };
}

/** The values `peer` holds that nobody wrote: what a peer shows must come from some write. */
export function strangers(log: readonly Operation[], peer: number, doc: Document): string[] {
  const { known } = origins(log);
  return [...elements(doc)].filter(([key, value]) => !known(peer, key, value)).map(([key, value]) => `${key}: peer ${peer} held ${value}, which nobody wrote`);
}

/** What the final content (every peer's, once they agree) says against the log: one line per fault. */
export function lostEdits(log: readonly Operation[], final: Document): string[] {
  const byKey = new Map<string, Operation[]>();
  for (const op of log) byKey.set(op.key, [...(byKey.get(op.key) ?? []), op]);
  const { written, known } = origins(log);
  const held = elements(final);
  const faults: string[] = [];
  for (const key of new Set([...byKey.keys(), ...held.keys()])) {
    const ops = (byKey.get(key) ?? []).filter((op) => !op.local);
    for (const op of ops) {
      if (op.saw !== null && !known(op.peer, key, op.saw)) faults.push(`${key}: peer ${op.peer} saw ${op.saw}, which nobody wrote`);
    }
    const value = held.get(key);
    if (value === undefined) {
      if (!ops.some((op) => op.value === null)) faults.push(`${key} is gone, though nobody removed it`);
      continue;
    }
    if (!written(key, value)) {
      faults.push(`${key} holds ${value}, which nobody wrote`);
      continue;
    }
    const over = ops.find((op) => op.saw === value);
    if (over) faults.push(`${key}: ${show(over)} was lost, the value it replaced is back`);
  }
  return faults;
}

/**
 * How many keys saw writes that replaced one value concurrently: `writes` counts them all, `deletes`
 * those where one of the concurrent writes was a removal (an element removed while another edited it).
 */
export function contested(log: readonly Operation[]): { writes: number; deletes: number } {
  const siblings = new Map<string, Operation[]>();
  for (const op of log) if (op.saw !== null) siblings.set(`${op.key}\u0000${op.saw}`, [...(siblings.get(`${op.key}\u0000${op.saw}`) ?? []), op]);
  let writes = 0;
  let deletes = 0;
  for (const ops of siblings.values()) {
    if (ops.length < 2) continue;
    writes++;
    if (ops.some((op) => op.value === null) && ops.some((op) => op.value !== null)) deletes++;
  }
  return { writes, deletes };
}
