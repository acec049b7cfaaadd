import type { ZodTypeAny } from 'zod';
import { canonicalKeys } from './canonicalJson';

// A validator compiled from a zod schema that accepts exactly what the schema accepts and returns
// the same fresh, stripped copy, several times faster than zod's own parse. It reports only
// pass/fail (undefined for a failure); callers run the zod schema itself to get the error.
// One deliberate difference: a record keeps an entry under the key "__proto__", which zod's record
// parsing drops, since element ids may be any string and a file must not silently lose an element.
// Compiling throws on any schema construct it does not know, so a schema change cannot
// silently diverge from it.

const INVALID: unique symbol = Symbol('invalid');
type Check = (value: unknown) => unknown; // the copy, or INVALID

type Def = { typeName: string; [key: string]: any };

const isPlainObject = (v: unknown): v is Record<string, unknown> =>
  typeof v === 'object' && v !== null && !Array.isArray(v) && !(v instanceof Date) && !(v instanceof Map) && !(v instanceof Set);

function numberCheck(def: Def): Check {
  const tests: ((n: number) => boolean)[] = [];
  for (const c of def.checks as { kind: string; value?: number; inclusive?: boolean }[]) {
    const bound = c.value as number;
    if (c.kind === 'min') tests.push(c.inclusive ? (n) => n >= bound : (n) => n > bound);
    else if (c.kind === 'max') tests.push(c.inclusive ? (n) => n <= bound : (n) => n < bound);
    else if (c.kind === 'int') tests.push(Number.isInteger);
    else if (c.kind === 'finite') tests.push(Number.isFinite);
    else throw new Error(`unsupported number check ${c.kind}`);
  }
  return (v) => {
    if (typeof v !== 'number' || Number.isNaN(v)) return INVALID;
    for (const test of tests) if (!test(v)) return INVALID;
    return v;
  };
}

function stringCheck(def: Def): Check {
  let min = 0;
  let max = Infinity;
  for (const c of def.checks as { kind: string; value: number }[]) {
    if (c.kind === 'min') min = Math.max(min, c.value);
    else if (c.kind === 'max') max = Math.min(max, c.value);
    else throw new Error(`unsupported string check ${c.kind}`);
  }
  return (v) => (typeof v === 'string' && v.length >= min && v.length <= max ? v : INVALID);
}

function arrayCheck(def: Def): Check {
  if (def.exactLength) throw new Error('unsupported array exact length');
  const item = compile(def.type);
  const min = def.minLength?.value ?? 0;
  const max = def.maxLength?.value ?? Infinity;
  return (v) => {
    if (!Array.isArray(v) || v.length < min || v.length > max) return INVALID;
    const out = new Array(v.length);
    for (let i = 0; i < v.length; i++) if ((out[i] = item(v[i])) === INVALID) return INVALID;
    return out;
  };
}

function recordCheck(def: Def): Check {
  if (def.keyType._def.typeName !== 'ZodString' || def.keyType._def.checks.length > 0) {
    throw new Error('unsupported record key type');
  }
  const item = compile(def.valueType);
  return (v) => {
    if (!isPlainObject(v)) return INVALID;
    const out: Record<string, unknown> = {};
    for (const key of Object.keys(v)) {
      const copy = item(v[key]);
      if (copy === INVALID) return INVALID;
      if (copy === undefined) continue;
      // Defined, not assigned: assigning "__proto__" would set the copy's prototype instead.
      if (key === '__proto__') Object.defineProperty(out, key, { value: copy, enumerable: true, writable: true, configurable: true });
      else out[key] = copy;
    }
    return out;
  };
}

function objectCheck(def: Def): Check {
  if (def.unknownKeys !== 'strip' || def.catchall._def.typeName !== 'ZodNever') {
    throw new Error('unsupported object mode');
  }
  const shape = def.shape() as Record<string, ZodTypeAny>;
  // Members in the order the writer puts them, so a record read from a file is written back without a copy.
  const keys = canonicalKeys(shape);
  const checks = keys.map((key) => compile(shape[key]));
  return (v) => {
    if (!isPlainObject(v)) return INVALID;
    const out: Record<string, unknown> = {};
    for (let i = 0; i < keys.length; i++) {
      const key = keys[i];
      const copy = checks[i](v[key]);
      if (copy === INVALID) return INVALID;
      if (copy !== undefined || key in v) out[key] = copy;
    }
    return out;
  };
}

function compile(schema: ZodTypeAny): Check {
  const def = schema._def as Def;
  switch (def.typeName) {
    case 'ZodString':
      return stringCheck(def);
    case 'ZodNumber':
      return numberCheck(def);
    case 'ZodBoolean':
      return (v) => (typeof v === 'boolean' ? v : INVALID);
    case 'ZodLiteral':
      return (v) => (v === def.value ? v : INVALID);
    case 'ZodEnum': {
      const values = new Set<unknown>(def.values);
      return (v) => (values.has(v) ? v : INVALID);
    }
    case 'ZodOptional': {
      const inner = compile(def.innerType);
      return (v) => (v === undefined ? undefined : inner(v));
    }
    case 'ZodNullable': {
      const inner = compile(def.innerType);
      return (v) => (v === null ? null : inner(v));
    }
    case 'ZodArray':
      return arrayCheck(def);
    case 'ZodRecord':
      return recordCheck(def);
    case 'ZodObject':
      return objectCheck(def);
    default:
      throw new Error(`unsupported schema ${def.typeName}`);
  }
}

/** The schema's parse result for values it accepts, undefined for values it refuses. */
export function compileValidator<T>(schema: ZodTypeAny): (value: unknown) => T | undefined {
  const check = compile(schema);
  return (value) => {
    const out = check(value);
    return out === INVALID ? undefined : (out as T);
  };
}
