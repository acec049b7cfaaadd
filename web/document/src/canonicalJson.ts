// JSON with object keys in one fixed order at every depth: array-index keys ("0" … "4294967294",
// no leading zeros) in ascending numeric order, then every other key by UTF-16 code units.
// Writes strings directly, so no object is ever built from input keys (a key "__proto__" is
// written like any other).

const MAX_ARRAY_INDEX = 4294967294;

function isArrayIndex(key: string): boolean {
  const n = key.length;
  if (n === 0 || n > 10) return false;
  const first = key.charCodeAt(0);
  if (first < 48 || first > 57 || (first === 48 && n > 1)) return false;
  for (let i = 1; i < n; i++) {
    const c = key.charCodeAt(i);
    if (c < 48 || c > 57) return false;
  }
  return n < 10 || Number(key) <= MAX_ARRAY_INDEX;
}

export function canonicalKeys(object: object): string[] {
  const keys = Object.keys(object);
  let indexKeys = 0;
  for (const key of keys) if (isArrayIndex(key)) indexKeys++;
  if (indexKeys === 0) return keys.sort();
  const indices: string[] = [];
  const others: string[] = [];
  for (const key of keys) (isArrayIndex(key) ? indices : others).push(key);
  indices.sort((a, b) => Number(a) - Number(b));
  return indices.concat(others.sort());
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

class Writer {
  private readonly breaks: string[] = [];

  constructor(
    private readonly indent: string,
    private readonly strict: boolean,
  ) {}

  private lineBreak(depth: number): string {
    if (this.indent === '') return '';
    return (this.breaks[depth] ??= '\n' + this.indent.repeat(depth));
  }

  /** The text of a value, or undefined where JSON leaves a member out. */
  value(v: unknown, depth: number): string | undefined {
    switch (typeof v) {
      case 'string':
        return JSON.stringify(v);
      case 'number':
        if (Number.isFinite(v)) return String(v);
        if (this.strict) throw FAIL;
        return 'null';
      case 'boolean':
        return v ? 'true' : 'false';
      case 'object':
        if (v === null) return 'null';
        return Array.isArray(v) ? this.array(v, depth) : this.object(v, depth);
      case 'bigint':
        throw FAIL;
      default:
        return undefined;
    }
  }

  private array(items: readonly unknown[], depth: number): string {
    if (items.length === 0) return '[]';
    const inner = this.lineBreak(depth + 1);
    let out = '[';
    for (let i = 0; i < items.length; i++) {
      let text = this.value(items[i], depth + 1);
      if (text === undefined) {
        if (this.strict) throw FAIL;
        text = 'null';
      }
      out += (i === 0 ? inner : ',' + inner) + text;
    }
    return out + this.lineBreak(depth) + ']';
  }

  private object(record: object, depth: number): string {
    const inner = this.lineBreak(depth + 1);
    const colon = this.indent === '' ? ':' : ': ';
    let out = '{';
    let first = true;
    for (const key of canonicalKeys(record)) {
      const text = this.value((record as Record<string, unknown>)[key], depth + 1);
      if (text === undefined) continue;
      out += (first ? inner : ',' + inner) + JSON.stringify(key) + colon + text;
      first = false;
    }
    return first ? '{}' : out + this.lineBreak(depth) + '}';
  }
}

/**
 * Canonical JSON text of `value`, indented by `indent` per level (no line breaks when empty).
 * Strict mode throws `UnwritableValueError` for non-finite numbers and for undefined, function or
 * symbol array elements, which JSON would write as null; otherwise they are written as JSON does.
 */
export function canonicalJson(value: unknown, indent: string, strict: boolean): string {
  try {
    const text = new Writer(indent, strict).value(value, 0);
    if (text === undefined) throw FAIL;
    return text;
  } catch (e) {
    if (e !== FAIL) throw e;
    throw findUnwritable(value, '') ?? new UnwritableValueError('', `a value of type ${typeof value}`);
  }
}
