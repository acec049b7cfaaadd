import { CURRENT_DOC_VERSION } from './schemas';

type Step = (value: Record<string, unknown>) => Record<string, unknown>;

/** Version-0 `nodes` or `edges`: a list of records that carry their own `id`, turned into a map by id. */
function listToMap(list: unknown, what: string): Record<string, unknown> {
  if (list === undefined) return {};
  if (!Array.isArray(list)) throw new Error(`${what} of a version 0 document must be a list`);
  return Object.fromEntries(
    list.map((record: unknown, i) => {
      if (record === null || typeof record !== 'object' || Array.isArray(record)) {
        throw new Error(`${what}[${i}] of a version 0 document is not a record`);
      }
      const { id, ...rest } = record as Record<string, unknown>;
      if (typeof id !== 'string' && typeof id !== 'number') {
        throw new Error(`${what}[${i}] of a version 0 document has no id`);
      }
      return [String(id), rest];
    }),
  );
}

// Source version → the step that lifts a document from it.
const STEPS = new Map<number, Step>([
  [0, (v) => ({ ...v, nodes: listToMap(v.nodes, 'nodes'), edges: listToMap(v.edges, 'edges'), docVersion: 1 })],
]);

/**
 * Lifts a parsed JSON value to the current format version without validating it; values that are
 * not objects, and versions at or above the current one, come back untouched.
 */
export function migrate(value: unknown): unknown {
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return value;
  let doc = value as Record<string, unknown>;
  let version = typeof doc.docVersion === 'number' ? doc.docVersion : 0;
  while (version < CURRENT_DOC_VERSION) {
    const step = STEPS.get(version);
    if (!step) throw new Error(`no migration from docVersion ${version}`);
    doc = step(doc);
    version = doc.docVersion as number;
  }
  return doc;
}
