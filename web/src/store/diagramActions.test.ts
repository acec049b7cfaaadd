import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DocumentSchema, type Document } from '@vantrel/document';
import { useDoc, type DocState } from './useDoc';
import { edge, makeDoc, node } from './testDoc';

vi.mock('../shared/usage', () => ({ track: vi.fn(), trackOnce: vi.fn() }));
const { trackOnce } = await import('../shared/usage');

const S = () => useDoc.getState();
const OLD = '2020-01-01T00:00:00.000Z';
const NOW = '2031-05-06T07:08:09.010Z';
const none = { nodes: [], edges: [], texts: [], boxes: [] };

function fixture(): Document {
  return makeDoc({
    nodes: { a: node(0, 0), b: node(300, 0), c: node(600, 0, { w: 40, h: 40 }) },
    edges: { ab: edge('a', 'b', { fromPos: 0.2, points: [{ x: 1, y: 1 }, { x: 2, y: 2 }] }), bc: edge('b', 'c') },
    texts: { t: { x: 10, y: 400, text: 'note' } },
    boxes: {
      g: { x: -10, y: -10, w: 500, h: 200 },
      shut: { x: 0, y: 0, w: 200, h: 200, collapsed: true, members: ['a'] },
    },
    decisions: {
      dn: { kind: 'node', target: 'a', text: 'why a', date: '2024-01-01' },
      de: { kind: 'edge', target: 'ab', text: 'why ab', date: '2024-01-01' },
    },
    flows: { f: { name: 'checkout', steps: [{ node: 'a', effects: [] }] } },
  });
}

beforeEach(() => {
  vi.useFakeTimers({ now: new Date(NOW) });
  vi.mocked(trackOnce).mockClear();
  useDoc.setState({ doc: fixture(), selection: null, multi: null, past: [], future: [] });
});
afterEach(() => vi.useRealTimers());

type Row = [string, (s: DocState) => void, boolean, boolean];

describe('undo points and restamps', () => {
  it.each<Row>([
    ['addNode', (s) => s.addNode('db', 'Orders', 5, 5), true, true],
    ['moveNode', (s) => s.moveNode('a', 5, 5), false, false],
    ['duplicateNode', (s) => s.duplicateNode('a'), true, true],
    ['renameNode', (s) => s.renameNode('a', 'A'), false, true],
    ['patchNode', (s) => s.patchNode('a', { color: 'red' }), false, true],
    ['addEdge', (s) => s.addEdge('a', 'top', 'c', 'left'), true, true],
    ['setEdgeLabel', (s) => s.setEdgeLabel('ab', 'calls'), false, true],
    ['reverseEdge', (s) => s.reverseEdge('ab'), true, true],
    ['patchEdge', (s) => s.patchEdge('ab', { dir: 'both' }), false, true],
    ['addText', (s) => s.addText(1, 2), true, true],
    ['setText', (s) => s.setText('t', 'other'), false, true],
    ['moveText', (s) => s.moveText('t', 1, 2), false, false],
    ['patchText', (s) => s.patchText('t', { size: 20 }), false, true],
    ['addBox', (s) => s.addBox(1, 2), true, true],
    ['moveBox', (s) => s.moveBox('g', 1, 2), false, false],
    ['resizeBox', (s) => s.resizeBox('g', 600, 600), false, false],
    ['setBoxLabel', (s) => s.setBoxLabel('g', 'Edge'), false, true],
    ['patchBox', (s) => s.patchBox('g', { opacity: 0.5 }), false, true],
    ['collapseBox', (s) => s.collapseBox('g'), true, true],
    ['expandBox', (s) => s.expandBox('shut'), true, true],
    ['moveSelectedBy', (s) => { s.setMulti({ ...none, nodes: ['a'] }); S().moveSelectedBy(3, 4); }, false, false],
    ['removeSelection', (s) => { s.select({ kind: 'node', id: 'a' }); S().removeSelection(); }, true, true],
  ])('%s', (_name, run, undo, restamp) => {
    const before = S().doc;
    run(S());
    expect(S().doc).not.toBe(before);
    expect(S().past).toEqual(undo ? [before] : []);
    expect(S().doc.meta.modifiedAt).toBe(restamp ? NOW : OLD);
    expect(DocumentSchema.safeParse(S().doc).success).toBe(true);
  });
});

describe('missing elements and refusals change nothing', () => {
  it.each<[string, (s: DocState) => void]>([
    ['moveNode', (s) => s.moveNode('zz', 1, 1)],
    ['duplicateNode', (s) => s.duplicateNode('zz')],
    ['renameNode', (s) => s.renameNode('zz', 'x')],
    ['renameNode blank', (s) => s.renameNode('a', '   ')],
    ['renameNode empty', (s) => s.renameNode('a', '')],
    ['patchNode', (s) => s.patchNode('zz', { label: 'x' })],
    ['patchNode inherited id', (s) => s.patchNode('constructor', { label: 'x' })],
    ['addEdge self-loop', (s) => s.addEdge('a', 'right', 'a', 'top')],
    ['setEdgeLabel', (s) => s.setEdgeLabel('zz', 'x')],
    ['reverseEdge', (s) => s.reverseEdge('zz')],
    ['setText', (s) => s.setText('zz', '')],
    ['moveText', (s) => s.moveText('zz', 1, 1)],
    ['moveBox', (s) => s.moveBox('zz', 1, 1)],
    ['resizeBox', (s) => s.resizeBox('zz', 300, 300)],
    ['collapseBox missing', (s) => s.collapseBox('zz')],
    ['collapseBox collapsed', (s) => s.collapseBox('shut')],
    ['expandBox expanded', (s) => s.expandBox('g')],
    ['moveSelectedBy without multi', (s) => s.moveSelectedBy(5, 5)],
    ['removeSelection without selection', (s) => s.removeSelection()],
    // Values that would break the document's limits.
    ['addNode at NaN', (s) => s.addNode('db', 'x', NaN, 0)],
    ['addNode with empty type', (s) => s.addNode('', 'x', 0, 0)],
    ['addEdge with fromPos 1.01', (s) => s.addEdge('a', 'top', 'b', 'left', 0.5, 1.01)],
    ['moveNode to NaN', (s) => s.moveNode('a', NaN, 0)],
    ['patchNode opacity 0.1', (s) => s.patchNode('a', { opacity: 0.1 })],
    ['patchNode w 39.9', (s) => s.patchNode('a', { w: 39.9 })],
    ['patchNode 9 patterns', (s) => s.patchNode('a', { patterns: Array.from({ length: 9 }, (_, i) => `p${i}`) })],
    ['patchNode x NaN', (s) => s.patchNode('a', { x: NaN })],
    ['patchEdge 13 bends', (s) => s.patchEdge('ab', { points: Array.from({ length: 13 }, (_, i) => ({ x: i, y: i })) })],
    ['patchEdge toPos -0.1', (s) => s.patchEdge('ab', { toPos: -0.1 })],
    ['patchText size 0', (s) => s.patchText('t', { size: 0 })],
    ['patchBox opacity 0.6', (s) => s.patchBox('g', { opacity: 0.6 })],
    ['patchBox w 0', (s) => s.patchBox('g', { w: 0 })],
    ['resizeBox NaN', (s) => s.resizeBox('g', NaN, 300)],
    ['moveSelectedBy NaN', (s) => { s.setMulti({ ...none, nodes: ['a'] }); S().moveSelectedBy(NaN, 1); }],
    ['addText at NaN', (s) => s.addText(NaN, 0)],
  ])('%s', (_name, run) => {
    const before = S().doc;
    run(S());
    expect(S().doc).toBe(before);
    expect(S().past).toEqual([]);
    expect(DocumentSchema.safeParse(S().doc).success).toBe(true);
  });
});

describe('nodes', () => {
  it('adds and selects a node, leaving the multi-selection as it is', () => {
    S().setMulti({ ...none, texts: ['t'] });
    const id = S().addNode('db', 'Orders', 8, 16);
    expect(id).toMatch(/^[0-9a-f]{8}$/);
    expect(S().doc.nodes[id]).toEqual({ type: 'db', label: 'Orders', x: 8, y: 16 });
    expect(S().selection).toEqual({ kind: 'node', id });
    expect(S().multi).toEqual({ ...none, texts: ['t'] });
  });

  it('reports "diagram_started" with the document id when the count becomes exactly 3', () => {
    useDoc.setState({ doc: makeDoc({ id: 'doc-9' }) });
    const counts: number[] = [];
    for (let i = 0; i < 4; i++) {
      S().addNode('server', `n${i}`, 0, 0);
      counts.push(vi.mocked(trackOnce).mock.calls.length);
    }
    expect(counts).toEqual([0, 0, 1, 1]);
    expect(trackOnce).toHaveBeenCalledWith('diagram_started', undefined, 'doc-9');
  });

  it('duplicates the whole record 32 down and right and selects the copy', () => {
    S().patchNode('a', { contract: { replicas: { value: 3, prov: 'assumed' } }, links: { repo: 'r' } });
    S().duplicateNode('a');
    const id = S().selection!.id;
    expect(id).not.toBe('a');
    expect(S().doc.nodes[id]).toEqual({ ...S().doc.nodes.a, x: 32, y: 32 });
  });

  it('stores labels as given', () => {
    S().renameNode('a', '  api  ');
    expect(S().doc.nodes.a.label).toBe('  api  ');
  });
});

describe('edges', () => {
  it.each([
    ['no fractions', [], {}],
    ['only the target fraction', [0.3], { toPos: 0.3 }],
    ['both fractions, target first', [0.3, 0.9], { toPos: 0.3, fromPos: 0.9 }],
    ['an undefined target fraction', [undefined, 0.9], { fromPos: 0.9 }],
  ] as const)('adds an edge with %s', (_name, pos, expected) => {
    S().addEdge('a', 'bottom', 'c', 'top', ...(pos as readonly (number | undefined)[] as [number?, number?]));
    const id = S().selection!.id;
    expect(S().doc.edges[id]).toStrictEqual({ from: 'a', fromSide: 'bottom', to: 'c', toSide: 'top', ...expected });
  });

  it('reverses an edge and reverses it back', () => {
    const original = S().doc.edges.ab;
    S().reverseEdge('ab');
    expect(S().doc.edges.ab).toMatchObject({ from: 'b', to: 'a', toPos: 0.2, points: [{ x: 2, y: 2 }, { x: 1, y: 1 }] });
    S().reverseEdge('ab');
    expect(S().doc.edges.ab).toEqual(original);
    expect(S().past).toHaveLength(2);
  });

  it('removes the label for a blank text', () => {
    S().setEdgeLabel('ab', 'calls');
    S().setEdgeLabel('ab', '  ');
    expect('label' in S().doc.edges.ab).toBe(false);
  });
});

describe('notes', () => {
  it('deletes a note whose text becomes blank, drops the empty map and clears the selection', () => {
    S().select({ kind: 'text', id: 't' });
    S().setText('t', '   ');
    expect('texts' in S().doc).toBe(false);
    expect(S().selection).toBeNull();
  });

  it('stores a text with blanks around it and keeps the selection', () => {
    S().select({ kind: 'text', id: 't' });
    S().setText('t', ' x ');
    expect(S().doc.texts!.t.text).toBe(' x ');
    expect(S().selection).toEqual({ kind: 'text', id: 't' });
  });

  it('creates the notes map for the first note', () => {
    useDoc.setState({ doc: makeDoc() });
    const id = S().addText(4, 5);
    expect(S().doc.texts).toEqual({ [id]: { x: 4, y: 5, text: '' } });
  });
});

describe('boxes', () => {
  it('adds a default group box and selects it', () => {
    const id = S().addBox(7, 9);
    expect(S().doc.boxes![id]).toEqual({ x: 7, y: 9, w: 480, h: 300, label: 'Group', color: 'blue' });
    expect(S().selection).toEqual({ kind: 'box', id });
  });

  it('resizes no smaller than 180 x 130', () => {
    S().resizeBox('g', 100, 100);
    expect(S().doc.boxes!.g).toMatchObject({ w: 180, h: 130 });
  });

  it('collapses with the nodes centred inside, then expands without a trace', () => {
    const before = S().doc.boxes!.g;
    S().collapseBox('g');
    // a and b are centred inside; c (40 x 40 at x 600) is not.
    expect(S().doc.boxes!.g).toEqual({ ...before, collapsed: true, members: ['a', 'b'] });
    expect(S().selection).toEqual({ kind: 'box', id: 'g' });
    S().expandBox('g');
    expect(S().doc.boxes!.g).toStrictEqual(before);
  });

  it('moves only the box, not the nodes inside', () => {
    const { nodes } = S().doc;
    S().moveBox('g', 100, 100);
    expect(S().doc.boxes!.g).toMatchObject({ x: 100, y: 100 });
    expect(S().doc.nodes).toBe(nodes);
  });
});

describe('multi-selection', () => {
  it('moves a collapsed box with a selected member once, without restamping', () => {
    S().setMulti({ ...none, nodes: ['a'], boxes: ['shut'] });
    S().moveSelectedBy(10, 0);
    expect(S().doc.nodes.a).toMatchObject({ x: 10, y: 0 });
    expect(S().doc.boxes!.shut).toMatchObject({ x: 10, y: 0 });
  });

  it('removes a multi-selection with its edges and decisions, leaving flows', () => {
    S().setMulti({ ...none, nodes: ['a'], texts: ['t'] });
    S().removeSelection();
    const d = S().doc;
    expect(Object.keys(d.nodes)).toEqual(['b', 'c']);
    expect(Object.keys(d.edges)).toEqual(['bc']);
    expect('decisions' in d || 'texts' in d).toBe(false);
    expect(d.flows).toEqual(fixture().flows);
    expect([S().selection, S().multi]).toEqual([null, null]);
  });

  it.each([
    ['node', 'a', { nodes: ['b', 'c'], edges: ['bc'], decisions: [] }],
    ['edge', 'ab', { nodes: ['a', 'b', 'c'], edges: ['bc'], decisions: ['dn'] }],
    ['box', 'g', { nodes: ['a', 'b', 'c'], edges: ['ab', 'bc'], decisions: ['dn', 'de'] }],
  ] as const)('removes a single %s and what hangs on it', (kind, id, expected) => {
    S().select({ kind, id });
    S().removeSelection();
    const d = S().doc;
    expect(Object.keys(d.nodes)).toEqual(expected.nodes);
    expect(Object.keys(d.edges)).toEqual(expected.edges);
    expect(Object.keys(d.decisions ?? {})).toEqual(expected.decisions);
    expect(S().selection).toBeNull();
  });

  it('records a step and restamps for a selection that names nothing', () => {
    const before = S().doc;
    S().select({ kind: 'node', id: 'gone' });
    S().removeSelection();
    expect(S().past).toEqual([before]);
    expect(S().doc.nodes).toBe(before.nodes);
    expect(S().doc.meta.modifiedAt).toBe(NOW);
  });
});
