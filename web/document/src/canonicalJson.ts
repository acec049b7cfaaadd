// JSON with object keys in one fixed order at every depth: array-index keys ("0" … "4294967294",
// no leading zeros) in ascending numeric order, then every other key by UTF-16 code units.
// Writes strings directly, so no object is ever built from input keys (a key "__proto__" is
// written like any other).

import { isArrayIndex } from './arrayIndex';
import { isRecordMap, mapKeys, recordReader } from './recordMap';

/** `keys` (an object's own keys as the engine lists them) in canonical order; sorts `keys` in place. */
function sortKeys(keys: string[]): string[] {
  // Engines list array-index keys first; most records have none, and then one sort does.
  if (keys.length === 0 || !isArrayIndex(keys[0])) return keys.sort();
  const indices: string[] = [];
  const others: string[] = [];
  for (const key of keys) (isArrayIndex(key) ? indices : others).push(key);
  indices.sort((a, b) => Number(a) - Number(b));
  return indices.concat(others.sort());
}

export function canonicalKeys(object: object): string[] {
  return sortKeys(Object.keys(object));
}

/** One key list as the engine listed it, its canonical order, and whether the two are the same. */
interface Shape {
  listed: readonly string[];
  sorted: string[];
  inOrder: boolean;
}

const shapeOf = (listed: readonly string[]): Shape => {
  const sorted = sortKeys(listed.slice());
  return { listed, sorted, inOrder: sameList(listed, sorted) };
};
const EMPTY_SHAPE: Shape = { listed: [], sorted: [], inOrder: true };

/** Records with this many keys or fewer share their sorted order through `ShapeCache`. */
const SHAPE_MAX_KEYS = 16;
const SHAPES_PER_FIRST_KEY = 8;

/**
 * Canonical key orders of small records, found again by the key list itself: the records of a map
 * mostly share a few lists, so each list is sorted once per write.
 */
class ShapeCache {
  private readonly byFirst = new Map<string, Shape[]>();

  shape(object: object, keys: readonly string[]): Shape {
    if (keys.length === 0) return EMPTY_SHAPE;
    if (keys.length > SHAPE_MAX_KEYS) return largeMapShape(object, keys);
    let list = this.byFirst.get(keys[0]);
    if (list) {
      for (const shape of list) if (sameList(shape.listed, keys)) return shape;
      if (list.length >= SHAPES_PER_FIRST_KEY) return shapeOf(keys);
    } else this.byFirst.set(keys[0], (list = []));
    const shape = shapeOf(keys);
    list.push(shape);
    return shape;
  }
}

/**
 * Large maps sorted lately, by the map object or by its key list: the versions of a persistent map
 * that an edit of its records made share one list. An entry counts only while the map lists the same keys.
 */
const largeOrders: { map: WeakRef<object>; shape: Shape }[] = [];
const LARGE_ORDERS_KEPT = 8;

/**
 * The canonical order of a large map's keys. Store maps are replaced rather than changed, so the
 * maps an edit leaves alone (the edges when a node moves) keep their order from the last write; the
 * engine's listing is compared in full first, so a changed map is always sorted again.
 */
function largeMapShape(map: object, keys: readonly string[]): Shape {
  const at = largeOrders.findIndex((e) => e.shape.listed === keys || e.map.deref() === map);
  if (at >= 0 && sameList(largeOrders[at].shape.listed, keys)) return largeOrders[at].shape;
  if (at >= 0) largeOrders.splice(at, 1);
  const shape = shapeOf(keys);
  largeOrders.push({ map: new WeakRef(map), shape });
  if (largeOrders.length > LARGE_ORDERS_KEPT) largeOrders.shift();
  return shape;
}

function sameList(a: readonly string[], b: readonly string[]): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

/** A value that JSON would silently turn into null (or drop), with where it sits. */
export class UnwritableValueError extends Error {
  constructor(readonly path: string, what: string) {
    super(`cannot write ${what} at ${path || 'the top level'}`);
    this.name = 'UnwritableValueError';
  }
}

function describeUnwritable(value: unknown): string | null {
  if (typeof value === 'number') return Number.isFinite(value) ? null : String(value);
  if (typeof value === 'bigint') return 'a bigint';
  return null;
}

const skipped = (value: unknown) => value === undefined || typeof value === 'function' || typeof value === 'symbol';

/** The first value that a strict write refuses, found by a second walk only once a write has failed. */
function findUnwritable(value: unknown, path: string): UnwritableValueError | null {
  const what = describeUnwritable(value);
  if (what) return new UnwritableValueError(path, what);
  if (value === null || typeof value !== 'object') return null;
  if (Array.isArray(value)) {
    for (let i = 0; i < value.length; i++) {
      const item: unknown = value[i];
      const here = `${path}[${i}]`;
      if (skipped(item)) return new UnwritableValueError(here, `an array element of type ${typeof item}`);
      const found = findUnwritable(item, here);
      if (found) return found;
    }
    return null;
  }
  for (const key of canonicalKeys(value)) {
    const found = findUnwritable((value as Record<string, unknown>)[key], path ? `${path}.${key}` : key);
    if (found) return found;
  }
  return null;
}

const FAIL = Symbol('unwritable');

const skippedMember = (v: unknown) => v === undefined || typeof v === 'function' || typeof v === 'symbol';

/**
 * A JSON value whose objects hold their members in canonical order. The engine's JSON writer lists
 * array-index keys first in ascending order and the other keys in insertion order, so it writes the
 * result in canonical order at native speed. An object or array already in that order, with nothing
 * inside it to change, is returned itself rather than copied: a document read from its file holds its
 * records so, and a copy of each would cost more than the write. Strict mode throws `FAIL` where JSON
 * would write null.
 */
class CanonicalCopier {
  private readonly shapes = new ShapeCache();

  constructor(private readonly strict: boolean) {}

  copy(v: unknown): unknown {
    switch (typeof v) {
      case 'number':
        if (this.strict && !Number.isFinite(v)) throw FAIL;
        return v;
      case 'object':
        if (v === null) return null;
        return Array.isArray(v) ? this.array(v) : this.object(v);
      case 'bigint':
        throw FAIL;
      default:
        return v;
    }
  }

  private array(items: readonly unknown[]): readonly unknown[] {
    let out: unknown[] | null = null;
    for (let i = 0; i < items.length; i++) {
      const item = items[i];
      if (this.strict && skippedMember(item)) throw FAIL;
      const copy = this.copy(item);
      if (out === null && copy !== item) out = items.slice(0, i);
      if (out !== null) out.push(copy);
    }
    return out ?? items;
  }

  private object(record: object): object {
    // A persistent map lists its keys without a trap per key; it is copied, as is anything but a plain
    // object, whose prototype could give the JSON writer a toJSON to call.
    const map = isRecordMap(record);
    const shape = this.shapes.shape(record, map ? mapKeys(record as Record<string, unknown>) : Object.keys(record));
    const keys = shape.sorted;
    const from = record as Record<string, unknown>;
    const read = map ? recordReader(from) : null;
    let out: Record<string, unknown> | null = shape.inOrder && !map && isPlain(record) ? null : {};
    for (let k = 0; k < keys.length; k++) {
      const v = read ? read(keys[k]) : from[keys[k]];
      if (v === undefined) continue;
      // Functions and symbols are left out, by a copy: an own toJSON function would be called.
      const copy = skippedMember(v) ? undefined : this.copy(v);
      if (out === null) {
        if (copy === v) continue;
        out = {};
        for (let j = 0; j < k; j++) if (from[keys[j]] !== undefined) put(out, keys[j], from[keys[j]]);
      }
      if (copy !== undefined) put(out, keys[k], copy);
    }
    return out ?? record;
  }
}

function isPlain(object: object): boolean {
  const proto = Object.getPrototypeOf(object);
  return proto === Object.prototype || proto === null;
}

function put(out: Record<string, unknown>, key: string, value: unknown): void {
  // Defined, not assigned, so a key "__proto__" stays an ordinary member.
  if (key === '__proto__') Object.defineProperty(out, key, { value, enumerable: true, writable: true, configurable: true });
  else out[key] = value;
}

/**
 * Canonical JSON text of `value`, indented by `indent` per level (no line breaks when empty).
 * Strict mode throws `UnwritableValueError` for non-finite numbers and for undefined, function or
 * symbol array elements, which JSON would write as null; otherwise they are written as JSON does.
 */
export function canonicalJson(value: unknown, indent: string, strict: boolean): string {
  try {
    if (skippedMember(value)) throw FAIL;
    return JSON.stringify(new CanonicalCopier(strict).copy(value), null, indent);
  } catch (e) {
    if (e !== FAIL) throw e;
    throw findUnwritable(value, '') ?? new UnwritableValueError('', `a value of type ${typeof value}`);
  }
}
