import * as Y from 'yjs';
import {
  BoxSchema,
  BudgetsSchema,
  compileValidator,
  DecisionSchema,
  EdgeSchema,
  FlowSchema,
  mapEntries,
  mapKeys,
  NodeSchema,
  ownRecord,
  TextSchema,
  type Document,
} from '@vantrel/document';

// The open document mirrored into a shared Yjs document: each collection is a root map of the same name
// from element id to the record as one opaque value, the strings and the budgets are plain values of the
// root map "d", and `docVersion`, `id`, `kind`, `mind` and `meta` stay with each participant. Root types
// are never replaced: two participants seeding one room (after the relay forgot it, or restarted) merge
// their elements. A nested map per collection would be one value of "d", and of two seeders' maps only
// one would survive, with every element the other held.

export const SHARED_COLLECTIONS = ['nodes', 'edges', 'texts', 'boxes', 'decisions', 'flows'] as const;
export const SHARED_SCALARS = ['name', 'purpose', 'scenarioRef'] as const;

type Collection = (typeof SHARED_COLLECTIONS)[number];
type Entries = Record<string, object>;

const VALID: Record<Collection | 'budgets', (value: unknown) => object | undefined> = {
  nodes: compileValidator(NodeSchema),
  edges: compileValidator(EdgeSchema),
  texts: compileValidator(TextSchema),
  boxes: compileValidator(BoxSchema),
  decisions: compileValidator(DecisionSchema),
  flows: compileValidator(FlowSchema),
  budgets: compileValidator(BudgetsSchema),
};

/**
 * The record adopted for each shared value, or null for one that failed its schema. Yjs hands out the
 * same object for an entry until it changes, so an unchanged entry is validated once and keeps its
 * record's identity, which the memoised views rely on. Values this participant wrote map to its own
 * records.
 */
export type Adopted = WeakMap<object, object | null>;

const own = (map: object, key: string) => Object.hasOwn(map, key);

function adopt(value: unknown, valid: (value: unknown) => object | undefined, adopted: Adopted): object | undefined {
  if (typeof value !== 'object' || value === null) return valid(value);
  const known = adopted.get(value);
  if (known !== undefined) return known ?? undefined;
  const record = valid(value);
  adopted.set(value, record ?? null);
  return record;
}

const scalars = (ydoc: Y.Doc) => ydoc.getMap<unknown>('d');
const collection = (ydoc: Y.Doc, key: Collection) => ydoc.getMap<unknown>(key);

/** The shared keys (collections, and the keys of "d") that a transaction changed. */
export function changedKeys(txn: Y.Transaction, ydoc: Y.Doc): Set<string> {
  const d: object = scalars(ydoc);
  const roots = new Map<object, string>(SHARED_COLLECTIONS.map((key) => [collection(ydoc, key), key]));
  const keys = new Set<string>();
  for (const [type, subs] of txn.changed) {
    if (type === d) for (const key of subs) if (key !== null) keys.add(key);
    const root = roots.get(type);
    if (root) keys.add(root);
  }
  return keys;
}

/** Sets an entry even under "__proto__", which a plain assignment would take as the prototype. */
function put(map: Entries, id: string, record: object) {
  Object.defineProperty(map, id, { value: record, enumerable: true, writable: true, configurable: true });
}

function readEntries(shared: Y.Map<unknown>, local: Entries, valid: (v: unknown) => object | undefined, adopted: Adopted): Entries {
  const out: Entries = {};
  // Yjs does not promise every participant the same iteration order; drawing order and the risk list
  // follow the map's order, so every participant reads it sorted.
  for (const id of [...shared.keys()].sort()) {
    if (id === '__proto__') continue;
    const record = adopt(shared.get(id), valid, adopted) ?? (own(local, id) ? local[id] : undefined);
    if (record !== undefined) out[id] = record;
  }
  if (own(local, '__proto__')) put(out, '__proto__', local['__proto__']);
  return out;
}

/**
 * The open document rebuilt from the shared state over `base`. A record, string or budgets value that
 * breaks its schema (a peer's fault) is skipped and the base's value kept, so a peer can never make the
 * local document unreadable. With `changed` (from `changedKeys`), only those collections are read again;
 * `base` must then be in step with the shared state for the others.
 */
export function readSharedDoc(ydoc: Y.Doc, base: Document, adopted: Adopted = new WeakMap(), changed?: ReadonlySet<string>): Document {
  const out: Record<string, unknown> = { ...base };
  const d = scalars(ydoc);
  for (const key of SHARED_COLLECTIONS) {
    // A collection the change did not touch already holds what a read would give: keep it, and its identity.
    if (changed && !changed.has(key)) continue;
    const entries = readEntries(collection(ydoc, key), (base[key] ?? {}) as Entries, VALID[key], adopted);
    if (key === 'nodes' || key === 'edges' || Object.keys(entries).length > 0) out[key] = entries;
    else delete out[key];
  }
  for (const key of SHARED_SCALARS) {
    const value = d.get(key);
    if (typeof value === 'string' && value !== '') out[key] = value;
    else if ((value === undefined || value === '') && key !== 'name') delete out[key];
  }
  const budgets = d.get('budgets');
  if (budgets === undefined || budgets === null) delete out.budgets;
  else {
    const valid = adopt(budgets, VALID.budgets, adopted);
    if (valid) out.budgets = valid;
  }
  return out as Document;
}

/**
 * Writes what changed from `prev` (the document this participant last knew) to `next` into the shared
 * state, leaving other participants' concurrent changes to other elements alone; with no `prev`, writes
 * every element of `next`. A string or the budgets that this participant did not change is never
 * written, so a change made before the first sync cannot overwrite the room's value blind.
 */
export function writeSharedDoc(ydoc: Y.Doc, prev: Document | undefined, next: Document, adopted?: Adopted): void {
  const d = scalars(ydoc);
  for (const key of SHARED_COLLECTIONS) {
    const map = collection(ydoc, key);
    const known = prev ? ((prev[key] ?? {}) as Entries) : undefined;
    const entries = (next[key] ?? {}) as Entries;
    // The store copies on write: an untouched collection, and an untouched record, is the same object.
    if (known === entries) continue;
    for (const [id, record] of mapEntries(entries)) {
      const was = known && ownRecord(known, id);
      if (was === record) continue;
      const text = JSON.stringify(record);
      if (was && JSON.stringify(was) === text) continue;
      const copy = JSON.parse(text) as object;
      map.set(id, copy);
      adopted?.set(copy, record);
    }
    if (known) for (const id of mapKeys(known)) if (ownRecord(entries, id) === undefined) map.delete(id);
  }
  for (const key of SHARED_SCALARS) {
    const want = next[key] ?? '';
    if (prev && (prev[key] ?? '') === want) continue;
    if ((d.get(key) ?? '') !== want) d.set(key, want);
  }
  const want = JSON.stringify(next.budgets ?? null);
  if (prev && JSON.stringify(prev.budgets ?? null) === want) return;
  if (JSON.stringify(d.get('budgets') ?? null) !== want) d.set('budgets', JSON.parse(want));
}

/**
 * Whether the room holds a document: any element, string or budgets. A room with only notes or only a
 * name is a room too; a joiner must adopt it, never overwrite it with its own.
 */
export function roomPopulated(ydoc: Y.Doc): boolean {
  for (const key of SHARED_COLLECTIONS) if (collection(ydoc, key).size > 0) return true;
  const d = scalars(ydoc);
  for (const key of SHARED_SCALARS) {
    const value = d.get(key);
    if (typeof value === 'string' && value !== '') return true;
  }
  const budgets = d.get('budgets');
  return budgets !== undefined && budgets !== null;
}
