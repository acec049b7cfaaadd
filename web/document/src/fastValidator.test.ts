import { isDeepStrictEqual } from 'node:util';
import { describe, expect, it } from 'vitest';
import { z } from 'zod';
import { compileValidator } from './fastValidator';
import { DocumentSchema, type Document } from './index';
import { anyMutation } from './testing/mutations';
import { randomDocument, seededRng } from './testing/randomDocument';

const fast = compileValidator<Document>(DocumentSchema);
const ROUNDS = 300;
// Generous limits: the rounds are cheap alone but share slow CI machines.
const SLOW = 30_000;

/** Same verdict as zod, and for accepted values the same copy, key order and undefined members included. */
function expectSameAsZod(value: unknown) {
  const zod = DocumentSchema.safeParse(value);
  const ours = fast(value);
  expect(ours !== undefined, JSON.stringify(value)).toBe(zod.success);
  if (zod.success) {
    // Not toStrictEqual: it compares `.constructor`, which is an ordinary id in these maps.
    expect(isDeepStrictEqual(ours, zod.data)).toBe(true);
    expect(JSON.stringify(ours)).toBe(JSON.stringify(zod.data));
  }
}

describe('compiled document validator', () => {
  const rng = seededRng(4242);

  it('agrees with the schema on random valid documents and returns fresh copies', () => {
    for (let i = 0; i < 100; i++) {
      const doc = randomDocument(rng);
      expectSameAsZod(doc);
      const copy = fast(doc)!;
      expect(copy).not.toBe(doc);
      expect(copy.nodes).not.toBe(doc.nodes);
    }
  }, SLOW);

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
