import { isArrayIndex } from './arrayIndex';

// Persistent record maps. A document's maps (nodes, edges, …) are replaced on every edit, never changed,
// and a copy of a map of 10,000 ids costs milliseconds whatever the copy loop. A persistent map is a new
// map object that shares its source's structure: it reads like a plain object (`map[id]`, `in`,
// `Object.hasOwn`, `Object.keys`, spread, `JSON.stringify`) through a Proxy. Versions made from one
// another share one slot index (id → slot, only ever appended to), so a version is its key list in
// object order plus its values by slot in chunks; replacing a record copies one chunk and the list of
// chunks, and keeps the key list. A plain map taken over stays underneath as the lineage's base, so the
// first edit of an opened document costs no pass over its map: slots then hold only the ids edited
// since, until they are many enough to be worth one pass that builds a lineage of its own. Readers that walk a whole map use `mapKeys`, `mapValues` and `mapEntries`, which read the
// structure without a trap per key. Structured clone refuses a Proxy: what leaves the page (the
// database, messages) takes `plainMap` or the document package's `plainDocument`.

/** Slots per chunk of values: replacing a record copies one chunk and the list of chunks. */
const CHUNK_BITS = 9;
const CHUNK = 1 << CHUNK_BITS;

/** One version of a map: the Proxy's target, never seen by readers. Records are never undefined. */
interface Version<T> {
  /** The plain map the lineage started from, for ids without a slot value; null for none. */
  readonly base: Readonly<Record<string, T>> | null;
  /** Every id the lineage ever held, by slot; shared by all its versions, only ever appended to. */
  readonly slots: Map<string, number>;
  /** The lineage's ids by slot: `slots` read backwards, shared and appended to with it. */
  readonly ids: string[];
  /**
   * The ids this version holds, in the order an object with the same history lists them; null while
   * they are the base's own, which are listed only when first asked for (opening a document and
   * moving a node costs no pass over its map).
   */
  readonly keys: readonly string[] | null;
  /** This version's records by slot in chunks of `CHUNK`; `GONE` where the id was removed, undefined where the base holds. */
  readonly chunks: readonly (readonly (T | typeof GONE | undefined)[])[];
}

/** A slot value: the id was removed, whatever the base holds. */
const GONE = Symbol('recordMap.gone');

/**
 * The target of a map's Proxy, which the `get` trap answers for this key alone. A registered symbol, so
 * a second instance of this module (a test's fresh module graph) still knows the maps of the first.
 */
const VERSION = Symbol.for('vantrel.recordMap.version');

/**
 * Slack of the rules that start a new lineage: over a base, once the slots pass a quarter of the size
 * (reads of those ids then cost a second lookup); without one, once they pass twice the size (ids gone
 * long ago).
 */
const SLOT_SLACK = 64;

/** The version's ids in object order. */
const keysOf = (v: Version<unknown>): readonly string[] => v.keys ?? mapKeys(v.base!);

const at = <T>(v: Version<T>, slot: number) => v.chunks[slot >> CHUNK_BITS]?.[slot & (CHUNK - 1)];

/** The record under an own id of the version, else undefined. */
function lookup<T>(v: Version<T>, id: string): T | undefined {
  const slot = v.slots.get(id);
  const value = slot === undefined ? undefined : at(v, slot);
  if (value === GONE) return undefined;
  if (value !== undefined || v.base === null) return value;
  return Object.hasOwn(v.base, id) ? v.base[id] : undefined;
}

const refuse = () => false;

// Traps over the version held as the target. Names that are no id of the version read as they would on
// an empty plain object (through Object.prototype), never from the target's own fields.
const traps: ProxyHandler<Version<unknown>> = {
  get(v, key, receiver) {
    if (typeof key === 'string') {
      const value = lookup(v, key);
      if (value !== undefined) return value;
    } else if (key === VERSION) return v;
    return Reflect.get(Object.prototype, key, receiver);
  },
  has(v, key) {
    return (typeof key === 'string' && lookup(v, key) !== undefined) || key in Object.prototype;
  },
  ownKeys(v) {
    return keysOf(v) as string[];
  },
  getOwnPropertyDescriptor(v, key) {
    const value = typeof key === 'string' ? lookup(v, key) : undefined;
    return value === undefined ? undefined : { value, writable: true, enumerable: true, configurable: true };
  },
  // A map is immutable: a write throws in strict code, as on a frozen object.
  set: refuse,
  defineProperty: refuse,
  deleteProperty: refuse,
  setPrototypeOf: refuse,
  preventExtensions: refuse,
};

function mapOf<T>(version: Version<T>): Record<string, T> {
  return new Proxy(version, traps as ProxyHandler<Version<T>>) as unknown as Record<string, T>;
}

function versionOf<T>(map: object): Version<T> | undefined {
  return (map as { [VERSION]?: Version<T> })[VERSION];
}

/** Whether the map is a persistent map (else a plain object). */
export const isRecordMap = (map: object): boolean => versionOf(map) !== undefined;

/** A new lineage holding the given records under the given keys, in that order. */
function fresh<T>(keys: readonly string[], record: (id: string) => T): Version<T> {
  const slots = new Map<string, number>();
  const chunks: T[][] = [];
  for (let i = 0; i < keys.length; i++) {
    slots.set(keys[i], i);
    if ((i & (CHUNK - 1)) === 0) chunks.push([]);
    chunks[chunks.length - 1].push(record(keys[i]));
  }
  return { base: null, slots, ids: keys.slice(), keys, chunks };
}

const EMPTY: Version<never> = { base: null, slots: new Map(), ids: [], keys: [], chunks: [] };

type Slot<T> = T | typeof GONE | undefined;

/** Chunks being written by one edit: each chunk is copied once, on its first write. */
class ChunkWriter<T> {
  readonly chunks: Slot<T>[][];
  private readonly copied = new Set<number>();

  constructor(from: readonly (readonly Slot<T>[])[]) {
    this.chunks = from.slice() as Slot<T>[][];
  }

  set(slot: number, value: Slot<T>): void {
    const c = slot >> CHUNK_BITS;
    while (this.chunks.length <= c) this.chunks.push([]);
    if (!this.copied.has(c)) {
      this.chunks[c] = this.chunks[c].slice();
      this.copied.add(c);
    }
    const chunk = this.chunks[c];
    const i = slot & (CHUNK - 1);
    while (chunk.length < i) chunk.push(undefined);
    chunk[i] = value;
  }
}

/**
 * The keys with new ids (none of them held, each once) added where an object lists new own keys: array
 * indices among the leading indices by value, others last in the order given. One pass whatever the
 * count, so a paste of thousands of records does not copy the list once per record.
 */
function keysWith(keys: readonly string[], added: readonly string[]): readonly string[] {
  if (added.length === 0) return keys;
  const indices = added.filter(isArrayIndex);
  if (indices.length === 0) return keys.concat(added);
  indices.sort((a, b) => Number(a) - Number(b));
  const out: string[] = [];
  let k = 0;
  for (const id of indices) {
    const n = Number(id);
    while (k < keys.length && isArrayIndex(keys[k]) && Number(keys[k]) < n) out.push(keys[k++]);
    out.push(id);
  }
  for (; k < keys.length; k++) out.push(keys[k]);
  for (const id of added) if (!isArrayIndex(id)) out.push(id);
  return out;
}

/** Own keys in object order, listed once per plain map object. */
const plainKeys = new WeakMap<object, readonly string[]>();

/** The map's own keys in object order; read from the structure of a persistent map, listed once per plain map. */
export function mapKeys(map: Readonly<Record<string, unknown>>): readonly string[] {
  const v = versionOf(map);
  if (v) return keysOf(v);
  let keys = plainKeys.get(map);
  if (!keys) {
    keys = Object.keys(map);
    plainKeys.set(map, keys);
  }
  return keys;
}

/** How many ids the map holds. */
export const mapSize = (map: Readonly<Record<string, unknown>>): number => mapKeys(map).length;

/**
 * The map's records in key order, as `Object.values` lists them. A plain map's are read through its
 * key list: `Object.values` of a parsed map of 100,000 records takes several times as long.
 */
export function mapValues<T>(map: Readonly<Record<string, T>>): T[] {
  const v = versionOf<T>(map);
  if (!v) return mapKeys(map).map((id) => map[id]);
  const out: T[] = [];
  for (const id of keysOf(v)) out.push(lookup(v, id)!);
  return out;
}

/** The map's [id, record] pairs in key order, as `Object.entries` lists them. */
export function mapEntries<T>(map: Readonly<Record<string, T>>): [string, T][] {
  const v = versionOf<T>(map);
  if (!v) return mapKeys(map).map((id) => [id, map[id]]);
  const out: [string, T][] = [];
  for (const id of keysOf(v)) out.push([id, lookup(v, id)!]);
  return out;
}

/** The record under an own id; ids such as "constructor" or "__proto__" are ordinary ids. */
export function ownRecord<T>(map: Readonly<Record<string, T>> | undefined, id: string): T | undefined {
  if (map === undefined) return undefined;
  const v = versionOf<T>(map);
  if (v) return lookup(v, id);
  return Object.hasOwn(map, id) ? map[id] : undefined;
}

/** Reads the map's records by own id, without a trap per read. */
export function recordReader<T>(map: Readonly<Record<string, T>>): (id: string) => T | undefined {
  const v = versionOf<T>(map);
  return v ? (id) => lookup(v, id) : (id) => (Object.hasOwn(map, id) ? map[id] : undefined);
}

/**
 * The version an edit starts from: the map's own, a new lineage over a plain map (no pass over it), or,
 * when the slots outgrow the size, a lineage of the ids the map holds.
 */
function versionFrom<T>(map: Readonly<Record<string, T>> | undefined): Version<T> {
  if (map === undefined) return EMPTY;
  const v = versionOf<T>(map);
  if (!v) return { base: map, slots: new Map(), ids: [], keys: null, chunks: [] };
  if (v.slots.size <= SLOT_SLACK) return v;
  const size = keysOf(v).length;
  const limit = v.base ? (size >> 2) + SLOT_SLACK : 2 * size + SLOT_SLACK;
  return v.slots.size > limit ? fresh(keysOf(v), (id) => lookup(v, id)!) : v;
}

/** The id's slot in the version's lineage, given one if it has none. */
function slotOf(v: Version<unknown>, id: string): number {
  let slot = v.slots.get(id);
  if (slot === undefined) {
    slot = v.ids.length;
    v.slots.set(id, slot);
    v.ids.push(id);
  }
  return slot;
}

/**
 * A persistent map with the given records put in: an id the map holds keeps its place, a new one goes
 * where an object would list it. A plain map is taken over once (one pass); `undefined` is an empty map.
 * Records are never undefined.
 */
export function putRecords<T>(map: Readonly<Record<string, T>> | undefined, entries: readonly (readonly [string, T])[]): Record<string, T> {
  const from = versionFrom(map);
  const { base, slots, ids } = from === EMPTY ? { base: null, slots: new Map<string, number>(), ids: [] as string[] } : from;
  const out = new ChunkWriter(from.chunks);
  const added: string[] = [];
  // Whether an id is held reads the version as this edit has left it so far.
  const writing: Version<T> = { base, slots, ids, keys: from.keys, chunks: out.chunks };
  for (const [id, value] of entries) {
    if (lookup(writing, id) === undefined) added.push(id);
    out.set(slotOf(writing, id), value);
  }
  return mapOf({ base, slots, ids, keys: added.length === 0 ? from.keys : keysWith(keysOf(from), added), chunks: out.chunks });
}

/** The keys without the given held ids: a few are found and cut out of a copy, more filtered out in one pass. */
function keysWithout(keys: readonly string[], drop: ReadonlySet<string>): string[] {
  if (drop.size > 16) return keys.filter((id) => !drop.has(id));
  const out = keys.slice();
  for (const id of drop) out.splice(out.indexOf(id), 1);
  return out;
}

/** A persistent map without the given ids; the map itself when it holds none of them. */
export function withoutRecords<T>(map: Readonly<Record<string, T>>, ids: Iterable<string>): Readonly<Record<string, T>> {
  const drop = new Set<string>();
  for (const id of ids) if (ownRecord(map, id) !== undefined) drop.add(id);
  if (drop.size === 0) return map;
  const from = versionFrom(map);
  const keys = keysWithout(keysOf(from), drop);
  const out = new ChunkWriter(from.chunks);
  for (const id of drop) out.set(slotOf(from, id), GONE);
  return mapOf({ base: from.base, slots: from.slots, ids: from.ids, keys, chunks: out.chunks });
}

/** A plain copy of the map in the same key order, for what cannot take a Proxy (structured clone). */
export function plainMap<T>(map: Readonly<Record<string, T>>): Record<string, T> {
  const v = versionOf<T>(map);
  const out: Record<string, T> = {};
  for (const id of mapKeys(map)) {
    const value = v ? lookup(v, id)! : map[id];
    // Defined, not assigned, so an id "__proto__" stays an own key.
    if (id === '__proto__') Object.defineProperty(out, id, { value, enumerable: true, writable: true, configurable: true });
    else out[id] = value;
  }
  return out;
}

/**
 * The ids whose records differ between two versions of one persistent map with the same key list (an
 * undo across a drag); null when they are not such versions. Chunks both share are skipped whole.
 */
export function changedIds(prev: object, next: object): string[] | null {
  const a = versionOf(prev);
  const b = versionOf(next);
  if (!a || !b || a.slots !== b.slots || a.base !== b.base || a.keys !== b.keys) return null;
  const out: string[] = [];
  for (let c = 0; c < Math.max(a.chunks.length, b.chunks.length); c++) {
    const x = a.chunks[c];
    const y = b.chunks[c];
    if (x === y) continue;
    const n = Math.max(x?.length ?? 0, y?.length ?? 0);
    for (let i = 0; i < n; i++) {
      if (x?.[i] === y?.[i]) continue;
      // A slot may hold on one side what the base holds on the other.
      const id = b.ids[(c << CHUNK_BITS) + i];
      if (lookup(a, id) !== lookup(b, id)) out.push(id);
    }
  }
  return out;
}
