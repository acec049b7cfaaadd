import { describe, expect, it } from 'vitest';
import type { Document } from '@vantrel/document';
import { onlyNodesMoved } from './onlyNodesMoved';

const base: Document = {
  docVersion: 1,
  id: 'd',
  name: 'x',
  nodes: { a: { type: 'server', label: 'A', x: 0, y: 0 }, b: { type: 'cache', label: 'B', x: 200, y: 0 } },
  edges: { e: { from: 'a', to: 'b', fromSide: 'right', toSide: 'left' } },
  meta: { createdAt: '', modifiedAt: '' },
} as Document;

const withNodes = (nodes: Document['nodes']): Document => ({ ...base, nodes });

describe('onlyNodesMoved', () => {
  it.each<[string, Document, boolean]>([
    ['the same document', base, true],
    ['a node moved', withNodes({ ...base.nodes, a: { ...base.nodes.a, x: 8, y: 16 } }), true],
    ['a node relabelled', withNodes({ ...base.nodes, a: { ...base.nodes.a, label: 'A2' } }), false],
    ['a node resized', withNodes({ ...base.nodes, a: { ...base.nodes.a, w: 200 } }), false],
    ['a node removed', withNodes({ a: base.nodes.a }), false],
    ['a node added', withNodes({ ...base.nodes, c: { type: 'server', label: 'C', x: 0, y: 0 } }), false],
    ['a node swapped for another id', withNodes({ a: base.nodes.a, c: base.nodes.b }), false],
    ['the edges changed', { ...base, edges: {} }, false],
    ['another field changed', { ...base, name: 'y' }, false],
    ['a field added', { ...base, texts: {} }, false],
  ])('%s → %s', (_, next, expected) => {
    expect(onlyNodesMoved(base, next)).toBe(expected);
  });
});
