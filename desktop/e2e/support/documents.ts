import type { Document } from '@vantrel/document';

/** A document of `nodes` and no edges, with fixed timestamps so its canonical text never changes. */
export function testDocument(id: string, name: string, nodes: Document['nodes']): Document {
  return {
    docVersion: 1,
    id,
    name,
    nodes,
    edges: {},
    meta: { createdAt: '2025-01-01T00:00:00.000Z', modifiedAt: '2025-01-02T00:00:00.000Z' },
  };
}
