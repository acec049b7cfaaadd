import { isDeepStrictEqual } from 'node:util';
import { describe, expect, it } from 'vitest';
import { z } from 'zod';
import { canonicalKeys } from './canonicalJson';
import { compileValidator } from './fastValidator';
import { DocumentSchema, type Document } from './index';
import { anyMutation } from './testing/mutations';
import { randomDocument, seededRng } from './testing/randomDocument';

const fast = compileValidator<Document>(DocumentSchema);
const ROUNDS = 300;
// Generous limits: the rounds are cheap alone but share slow CI machines.
const SLOW = 30_000;

/** Paths of the own "__proto__" members of a value, which zod's records drop and ours keep. */
function protoPaths(value: unknown, path = ''): string[] {
  if (value === null || typeof value !== 'object') return [];
  return Object.keys(value).flatMap((key) => [
    ...(key === '__proto__' ? [`${path}.${key}`] : []),
    ...protoPaths((value as Record<string, unknown>)[key], `${path}.${key}`),
  ]);
}

/** The value without its own "__proto__" members, as zod returns it. */
function withoutProtoKeys(value: unknown): unknown {
  if (value === null || typeof value !== 'object') return value;
  if (Array.isArray(value)) return value.map(withoutProtoKeys);
  const out: Record<string, unknown> = {};
  for (const key of Object.keys(value)) if (key !== '__proto__') out[key] = withoutProtoKeys((value as Record<string, unknown>)[key]);
  return out;
}

const COLLECTIONS = new Set(['nodes', 'edges', 'texts', 'boxes', 'decisions', 'flows', 'mind']);
/** Whether the object at `path` is a map by id (else a record with the schema's members). */
const isMapAt = (path: string[]) => (path.length === 1 && COLLECTIONS.has(path[0])) || (path.length === 3 && path[0] === 'nodes' && path[2] === 'contract');

/** Every object's key list by path; with `recordsInWriterOrder`, records' lists in the canonical writer's order. */
function keyLists(value: unknown, recordsInWriterOrder: boolean, path: string[] = [], out = new Map<string, string[]>()): Map<string, string[]> {
  if (value === null || typeof value !== 'object') return out;
  const keys = Object.keys(value);
  if (!Array.isArray(value)) out.set(path.join('/'), recordsInWriterOrder && !isMapAt(path) ? canonicalKeys(value) : keys);
  for (const key of keys) keyLists((value as Record<string, unknown>)[key], recordsInWriterOrder, [...path, key], out);
  return out;
}

/**
 * Same verdict as zod, and for accepted values the same copy (undefined members included) but for the
 * "__proto__" entries of records, which ours keeps and zod drops. Maps keep the order they were read
 * in; records list their members in the writer's order, where zod lists them in the schema's.
 */
function expectSameAsZod(value: unknown) {
  const zod = DocumentSchema.safeParse(value);
  const ours = fast(value);
  expect(ours !== undefined, JSON.stringify(value)).toBe(zod.success);
  if (zod.success) {
    // Not toStrictEqual: it compares `.constructor`, which is an ordinary id in these maps.
    expect(isDeepStrictEqual(withoutProtoKeys(ours), zod.data)).toBe(true);
    expect(keyLists(withoutProtoKeys(ours), false)).toEqual(keyLists(zod.data, true));
  }
}

describe('compiled document validator', () => {
  const rng = seededRng(4242);

  it('agrees with the schema on random valid documents and returns fresh, equal copies', () => {
    let withProto = 0;
    for (let i = 0; i < 100; i++) {
      const doc = randomDocument(rng);
      expectSameAsZod(doc);
      const copy = fast(doc)!;
      expect(copy).not.toBe(doc);
      expect(copy.nodes).not.toBe(doc.nodes);
      expect(isDeepStrictEqual(copy, doc)).toBe(true);
      withProto += protoPaths(doc).length > 0 ? 1 : 0;
    }
    // The generator must give "__proto__" ids for the copies' equality to cover them.
    expect(withProto).toBeGreaterThan(10);
  }, SLOW);

  it.each([
    ['a node', { nodes: { ['__proto__']: { type: 's', x: 0, y: 0, label: 'p' } } }],
    ['an edge', { edges: { ['__proto__']: { from: 'a', fromSide: 'left', to: 'b', toSide: 'right' } } }],
    ['a note', { texts: { ['__proto__']: { x: 0, y: 0, text: 't' } } }],
    ['a contract value', { nodes: { n: { type: 's', x: 0, y: 0, label: '', contract: { ['__proto__']: { value: 1, prov: 'assumed' } } } } }],
  ])('keeps %s under the id "__proto__" as an own entry, prototypes untouched', (_what, members) => {
    const text = JSON.stringify({ docVersion: 1, id: 'd', name: 'n', nodes: {}, edges: {}, meta: { createdAt: 'c', modifiedAt: 'm' }, ...members });
    const value = JSON.parse(text) as Record<string, unknown>;
    const copy = fast(value)!;
    expect(protoPaths(copy)).toEqual(protoPaths(value));
    expect(protoPaths(copy)).toHaveLength(1);
    expect(isDeepStrictEqual(copy, value)).toBe(true);
    for (const map of [copy.nodes, copy.edges, copy.texts ?? {}]) expect(Object.getPrototypeOf(map)).toBe(Object.prototype);
  });

  it('agrees with the schema on random mutations, odd in-memory values included', () => {
    let refused = 0;
    for (let i = 0; i < ROUNDS; i++) {
      const value = anyMutation(randomDocument(rng), rng);
      expectSameAsZod(value);
      if (fast(value) === undefined) refused++;
    }
    // The mutations must exercise both verdicts to mean anything.
    expect(refused).toBeGreaterThan(ROUNDS * 0.2);
    expect(refused).toBeLessThan(ROUNDS * 0.98);
  }, SLOW);

  it.each([
    ['a string format check', z.object({ a: z.string().email() })],
    ['a passthrough object', z.object({ a: z.string() }).passthrough()],
    ['a transform', z.object({ a: z.string().transform((s) => s.trim()) })],
    ['a union', z.union([z.string(), z.number()])],
  ])('refuses to compile %s rather than diverge', (_name, schema) => {
    expect(() => compileValidator(schema)).toThrow(/unsupported/);
  });
});
