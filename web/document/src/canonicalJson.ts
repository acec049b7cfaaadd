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
  // Engines list array-index keys first; most records have none, and then one sort does.
  if (keys.length === 0 || !isArrayIndex(keys[0])) return keys.sort();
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

// Strings that JSON.stringify would write unchanged between quotes.
const NEEDS_ESCAPE = /["\\\u0000-\u001f\ud800-\udfff]/;
const quote = (s: string) => (NEEDS_ESCAPE.test(s) ? JSON.stringify(s) : '"' + s + '"');

// Text grows by appending to `text`, which is moved to `chunks` once it is long: one long chain
// of small concatenated strings would otherwise stay alive to the end and swamp the collector.
const CHUNK = 8192;

class Writer {
  private readonly breaks: string[] = [];
  private readonly chunks: string[] = [];
  private text = '';

  constructor(
    private readonly indent: string,
    private readonly strict: boolean,
  ) {}

  result(): string {
    this.chunks.push(this.text);
    return this.chunks.join('');
  }

  private lineBreak(depth: number): string {
    if (this.indent === '') return '';
    return (this.breaks[depth] ??= '\n' + this.indent.repeat(depth));
  }

  private flushIfLong(): void {
    if (this.text.length < CHUNK) return;
    this.text.charCodeAt(0); // flattens the concatenation in place
    this.chunks.push(this.text);
    this.text = '';
  }

  /** Appends the text of a value; false where JSON leaves a member out (undefined, functions, symbols). */
  value(v: unknown, depth: number): boolean {
    switch (typeof v) {
      case 'string':
        this.text += quote(v);
        return true;
      case 'number':
        if (Number.isFinite(v)) this.text += String(v);
        else if (this.strict) throw FAIL;
        else this.text += 'null';
        return true;
      case 'boolean':
        this.text += v ? 'true' : 'false';
        return true;
      case 'object':
        if (v === null) this.text += 'null';
        else if (Array.isArray(v)) this.array(v, depth);
        else this.object(v, depth);
        return true;
      case 'bigint':
        throw FAIL;
      default:
        return false;
    }
  }

  private array(items: readonly unknown[], depth: number): void {
    if (items.length === 0) {
      this.text += '[]';
      return;
    }
    const inner = this.lineBreak(depth + 1);
    for (let i = 0; i < items.length; i++) {
      this.text += i === 0 ? '[' + inner : ',' + inner;
      if (!this.value(items[i], depth + 1)) {
        if (this.strict) throw FAIL;
        this.text += 'null';
      }
    }
    this.text += this.lineBreak(depth) + ']';
  }

  private object(record: object, depth: number): void {
    const inner = this.lineBreak(depth + 1);
    const colon = this.indent === '' ? ':' : ': ';
    const keys = canonicalKeys(record);
    let written = 0;
    for (let i = 0; i < keys.length; i++) {
      const v = (record as Record<string, unknown>)[keys[i]];
      if (v === undefined || typeof v === 'function' || typeof v === 'symbol') continue;
      this.text += (written++ === 0 ? '{' + inner : ',' + inner) + quote(keys[i]) + colon;
      this.value(v, depth + 1);
      if (depth < 3) this.flushIfLong();
    }
    this.text += written === 0 ? '{}' : this.lineBreak(depth) + '}';
  }
}

/**
 * Canonical JSON text of `value`, indented by `indent` per level (no line breaks when empty).
 * Strict mode throws `UnwritableValueError` for non-finite numbers and for undefined, function or
 * symbol array elements, which JSON would write as null; otherwise they are written as JSON does.
 */
export function canonicalJson(value: unknown, indent: string, strict: boolean): string {
  try {
    const writer = new Writer(indent, strict);
    if (!writer.value(value, 0)) throw FAIL;
    return writer.result();
  } catch (e) {
    if (e !== FAIL) throw e;
    throw findUnwritable(value, '') ?? new UnwritableValueError('', `a value of type ${typeof value}`);
  }
}
