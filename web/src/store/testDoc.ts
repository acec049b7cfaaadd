// Small documents for the store's tests.
import type { Document, Edge, Node } from '@vantrel/document';

export function makeDoc(parts: Partial<Document> = {}): Document {
  return {
    docVersion: 1,
    id: 'doc-1',
    name: 'test',
    nodes: {},
    edges: {},
    meta: { createdAt: '2020-01-01T00:00:00.000Z', modifiedAt: '2020-01-01T00:00:00.000Z' },
    ...parts,
  } as Document;
}

export const node = (x: number, y: number, extra: Partial<Node> = {}): Node =>
  ({ type: 'server', label: 'n', x, y, ...extra }) as Node;

export const edge = (from: string, to: string, extra: Partial<Edge> = {}): Edge =>
  ({ from, to, fromSide: 'right', toSide: 'left', ...extra }) as Edge;

/** Counter-based ids, so tests can tell every fresh id apart. */
export function idSource(prefix = 'id'): () => string {
  let n = 0;
  return () => `${prefix}${++n}`;
}

export function deepFreeze<T>(value: T): T {
  if (value && typeof value === 'object') {
    Object.values(value).forEach(deepFreeze);
    Object.freeze(value);
  }
  return value;
}

/** Map edits as the store's actions make them, so a test outside the store can build their documents. */
export { putRecords, removeRecords } from './docHistory';
