import type { z } from 'zod';

/**
 * The entries of a stored list that have their record's shape. Storage is outside input (another
 * version, a hand edit): one malformed entry is dropped on its own and never takes the others with it.
 */
export function validEntries<T>(schema: z.ZodType<T>, list: unknown[]): T[] {
  const kept: T[] = [];
  for (const entry of list) {
    const parsed = schema.safeParse(entry);
    if (parsed.success) kept.push(parsed.data);
  }
  return kept;
}
