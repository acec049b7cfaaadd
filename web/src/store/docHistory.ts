import type { StoreApi } from 'zustand';
import { mapKeys, mapSize, ownRecord, putRecords as putPersistent, withoutRecords, type Document } from '@vantrel/document';
import type { CoreSlice } from './docTypes';

// Shared by every action slice of `useDoc`: the slice creator type, the history stacks, the
// modification stamp and copy-on-write helpers. Actions build new documents only through these, so
// untouched maps and records keep their identity and views memoised on them stay put.

// Slices see the store as its core state: what they read and write of it is the document, the
// selections and the history, never another slice's actions.
export type DocSet = StoreApi<CoreSlice>['setState'];
export type DocGet = StoreApi<CoreSlice>['getState'];
/**
 * A slice of `useDoc`: its actions (and, for the core, its state) built from the store's set and get.
 * `S` is what the slice reads of the store: the core state, plus the actions of the slices it builds on.
 */
export type DocSliceCreator<T, S extends CoreSlice = CoreSlice> = (set: StoreApi<S>['setState'], get: StoreApi<S>['getState']) => T;

export const HISTORY_LIMIT = 100;

/** `past` with `doc` pushed as the newest undo step, the oldest falling off beyond the limit. */
export function pushPast(past: readonly Document[], doc: Document): Document[] {
  const next = past.length >= HISTORY_LIMIT ? past.slice(past.length - HISTORY_LIMIT + 1) : past.slice();
  next.push(doc);
  return next;
}

/** `future` with `doc` in front as the next redo step, keeping the first entries up to the limit. */
export function pushFuture(future: readonly Document[], doc: Document): Document[] {
  return [doc, ...future.slice(0, HISTORY_LIMIT - 1)];
}

export const nowIso = (): string => new Date().toISOString();

/** A copy of the document with `meta.modifiedAt` set to now. */
export function touchDoc(doc: Document): Document {
  return { ...doc, meta: { ...doc.meta, modifiedAt: nowIso() } };
}

/**
 * A copy of the record with each key of the patch set to its value, or removed when the value is
 * undefined (a spread would keep an own undefined key, which the writer then has to skip).
 */
export function applyPatch<T extends object>(record: T, patch: Partial<T>): T {
  const out = { ...record } as Record<string, unknown>;
  for (const key of Object.keys(patch)) {
    const value = (patch as Record<string, unknown>)[key];
    if (value === undefined) delete out[key];
    // A defined property, not an assignment, so a key "__proto__" stays an ordinary key.
    else Object.defineProperty(out, key, { value, enumerable: true, writable: true, configurable: true });
  }
  return out as T;
}

export { mapEntries, mapKeys, mapSize, mapValues } from '@vantrel/document';

/** Own-property lookup: ids such as "constructor" or "toString" are ordinary ids. */
export const recordOf = ownRecord;

// Maps made from another by an edit: that map (held weakly, so a drag's intermediate maps can go), the
// ids the edit put in or removed, whether the key list stayed (replacements only) and whether it removed.
const derivations = new WeakMap<object, { from: WeakRef<object>; ids: readonly string[]; sameKeys: boolean; removed: boolean }>();
/** How many edits `replacedIds` and `editedIds` follow back before they give up. */
const MAX_REPLACEMENT_STEPS = 16;

/**
 * The ids the edits from `prev` to `next` put in or removed; null when that is not known, or when
 * `sameKeys` asks for replacements alone and one of the edits changed the key list. The chain is
 * followed first, so a paste's tens of thousands of ids are listed only when asked for.
 */
function walkEdits(prev: object, next: object, sameKeys: boolean): string[] | null {
  if (prev === next) return [];
  const steps: (readonly string[])[] = [];
  let at: object | undefined = next;
  for (let step = 0; step < MAX_REPLACEMENT_STEPS && at !== undefined; step++) {
    const r = derivations.get(at);
    if (!r || (sameKeys && !r.sameKeys)) return null;
    steps.push(r.ids);
    at = r.from.deref();
    if (at === prev) {
      const ids = new Set<string>();
      for (const list of steps) for (const id of list) ids.add(id);
      return [...ids];
    }
  }
  return null;
}

/**
 * The ids whose records `next` replaced, when `next` was made from `prev` by a few record
 * replacements (a drag's moves); null when that is not known. Costs nothing per record of the map.
 */
export function replacedIds(prev: object, next: object): string[] | null {
  return walkEdits(prev, next, true);
}

/**
 * The ids that may differ between `prev` and `next` (put in, replaced or removed), when `next` was
 * made from `prev` by a few edits of the store (a delete, a paste); null when that is not known.
 */
export function editedIds(prev: object, next: object): string[] | null {
  return walkEdits(prev, next, false);
}

/**
 * At most how many records the edits from `prev` to `next` put in, when they only put records in and
 * one of them added ids; null when one removed ids, changed no key list, or the edits are not known. Lists no id.
 */
export function putInCount(prev: object, next: object): number | null {
  let count = 0;
  let added = false;
  let at: object | undefined = next;
  for (let step = 0; step < MAX_REPLACEMENT_STEPS && at !== undefined && at !== prev; step++) {
    const r = derivations.get(at);
    if (!r || r.removed) return null;
    count += r.ids.length;
    added ||= !r.sameKeys;
    at = r.from.deref();
  }
  return at === prev && added ? count : null;
}

/** The maps `map` was made from by the store's edits, newest first, as far back as they are still held. */
export function* madeFrom<T extends object>(map: T): Generator<T> {
  let at = derivations.get(map)?.from.deref();
  for (let step = 0; step < MAX_REPLACEMENT_STEPS && at !== undefined; step++) {
    yield at as T;
    at = derivations.get(at)?.from.deref();
  }
}

/**
 * The map with the given records put in (an id it holds keeps its place in the key order). The result
 * is a persistent map sharing the source's structure, so a move on a large diagram copies no map.
 */
export function putRecords<T>(map: Readonly<Record<string, T>> | undefined, entries: readonly (readonly [string, T])[]): Record<string, T> {
  // Asked before the edit, by id: listing a map's keys would cost the first move a pass over them.
  const sameKeys = map !== undefined && entries.every(([id]) => ownRecord(map, id) !== undefined);
  const out = putPersistent(map, entries);
  if (map !== undefined) derivations.set(out, { from: new WeakRef(map), ids: entries.map(([id]) => id), sameKeys, removed: false });
  return out;
}

/** The map with `value` under `id` (an existing id keeps its place in the key order). */
export const putRecord = <T>(map: Readonly<Record<string, T>> | undefined, id: string, value: T): Record<string, T> =>
  putRecords(map, [[id, value]]);

/**
 * Whether two plain values (records, lists, primitives) hold the same content, whatever their key
 * order. A change that rebuilds a record with the same values is no change: it must not install a
 * new document, which would notify, restamp and start the autosave.
 */
export function sameValue(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  const keys = Object.keys(a);
  if (keys.length !== Object.keys(b).length) return false;
  for (const key of keys) {
    if (!Object.hasOwn(b, key) || !sameValue((a as Record<string, unknown>)[key], (b as Record<string, unknown>)[key])) return false;
  }
  return true;
}

/**
 * The map with the record under `id` replaced by `change(record)`; the same map when the id is
 * missing or the changed record holds the same values.
 */
export function updateRecord<T>(
  map: Readonly<Record<string, T>>,
  id: string,
  change: (record: T) => T,
): Readonly<Record<string, T>> {
  const before = ownRecord(map, id);
  if (before === undefined) return map;
  const after = change(before);
  return after === before || sameValue(after, before) ? map : putRecord(map, id, after);
}

/** A copy of the map without the given ids; the same map when none of them is in it. */
export function removeRecords<T>(map: Readonly<Record<string, T>>, ids: Iterable<string>): Readonly<Record<string, T>> {
  const list = [...ids];
  const out = withoutRecords(map, list);
  if (out !== map) derivations.set(out, { from: new WeakRef(map), ids: list, sameKeys: false, removed: true });
  return out;
}

/** The maps of a document that are removed rather than stored empty. */
export type OptionalMapKey = 'mind' | 'texts' | 'boxes' | 'decisions' | 'flows';
type MapKey = OptionalMapKey | 'nodes' | 'edges';

/**
 * The document with one of its maps replaced; an optional map that is left empty is removed.
 * Returns the document itself when the map is unchanged.
 */
export function withMap<K extends MapKey>(doc: Document, key: K, map: NonNullable<Document[K]>): Document {
  if (doc[key] === map) return doc;
  if (key !== 'nodes' && key !== 'edges' && mapSize(map) === 0) {
    if (!(key in doc)) return doc;
    const { [key]: _gone, ...rest } = doc;
    return rest as Document;
  }
  return { ...doc, [key]: map };
}
