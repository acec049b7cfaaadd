import { describe, expect, it } from 'vitest';
import { makeDoc, node, edge } from '../store/testDoc';
import { inspectorRoute, type RouteInput } from './inspectorRoute';

const doc = makeDoc({
  nodes: { n1: node(0, 0) },
  edges: { e1: edge('n1', 'n1') },
  texts: { t1: { x: 0, y: 0, text: 'hi' } },
  boxes: { b1: { x: 0, y: 0, w: 300, h: 200 } as never },
});
const multi = { nodes: ['n1'], edges: [], texts: [], boxes: [] };
const base: RouteInput = { labOpen: false, advisorOpen: false, multi: null, diffActive: false, selection: null, doc };

describe('inspectorRoute', () => {
  it.each<[string, Partial<RouteInput>, string]>([
    ['the lab over everything', { labOpen: true, advisorOpen: true, multi, diffActive: true, selection: { kind: 'node', id: 'n1' } }, 'lab'],
    ['the advisor over a selection', { advisorOpen: true, multi, selection: { kind: 'node', id: 'n1' } }, 'advisor'],
    ['a multiple selection over the diff view', { multi, diffActive: true }, 'multi'],
    ['the diff view over a single selection', { diffActive: true, selection: { kind: 'node', id: 'n1' } }, 'diff'],
    ['a node', { selection: { kind: 'node', id: 'n1' } }, 'node'],
    ['an edge', { selection: { kind: 'edge', id: 'e1' } }, 'edge'],
    ['a vanished edge keeps the edge route', { selection: { kind: 'edge', id: 'gone' } }, 'edge'],
    ['a note', { selection: { kind: 'text', id: 't1' } }, 'text'],
    ['a box', { selection: { kind: 'box', id: 'b1' } }, 'box'],
    ['nothing selected', {}, 'document'],
    ['a vanished node', { selection: { kind: 'node', id: 'gone' } }, 'document'],
    ['a vanished note', { selection: { kind: 'text', id: 'gone' } }, 'document'],
    ['a box id that is only an inherited name', { selection: { kind: 'box', id: 'constructor' } }, 'document'],
  ])('routes %s', (_, input, kind) => {
    expect(inspectorRoute({ ...base, ...input }).kind).toBe(kind);
  });
});
