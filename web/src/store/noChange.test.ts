import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { stringifyDocument, type Document, type Flow } from '@vantrel/document';
import { useDoc, type DocState } from './useDoc';
import { edge, makeDoc, node } from './testDoc';

vi.mock('../shared/usage', () => ({ track: vi.fn(), trackOnce: vi.fn() }));

// Every action of the document store, called with arguments that change no value, must leave the state
// exactly as it was: the same document object, no notification, no restamp. Refused values (non-finite
// numbers above all, which no file can hold) are such arguments too.

const S = () => useDoc.getState();
const OLD = '2020-01-01T00:00:00.000Z';
const NOW = '2031-05-06T07:08:09.010Z';
const PATTERNS = ['retry', 'timeout', 'circuit-breaker', 'bulkhead', 'cache', 'queue', 'rate-limit', 'fallback'];

function fixture(): Document {
  return makeDoc({
    purpose: 'sell things',
    nodes: {
      a: node(0, 0, {
        label: 'api', w: 160, notes: 'hot path', runtime: 'Node', opacity: 0.5, patterns: PATTERNS,
        contract: { rps: { value: 100, prov: 'assumed' } }, links: { repo: 'r' },
      }),
      b: node(300, 0),
      m40: node(0, 300, { w: 48, h: 40 }),
    },
    edges: { ab: edge('a', 'b', { fromPos: 0.2, label: 'calls', points: [{ x: 0, y: 0 }] }) },
    texts: { t: { x: 10, y: 400, text: 'note' } },
    boxes: {
      g: { x: -10, y: -10, w: 500, h: 200, label: 'Group' },
      small: { x: 0, y: 600, w: 180, h: 130 },
      shut: { x: 0, y: 0, w: 200, h: 200, collapsed: true, members: ['a'] },
    },
    decisions: { dn: { kind: 'node', target: 'a', text: 'why a', date: '2024-01-01' } },
    flows: { f: { name: 'checkout', steps: [{ node: 'a', effects: [], retries: 2 }] } },
    mind: {
      root: { text: 'Central topic', parent: null, order: 0 },
      m: { text: 'm', parent: 'root', order: 1, x: 5, y: 6 },
    },
  });
}

type Row = [string, (s: DocState) => unknown];

const ENDS = { from: { x: 0, y: 0 }, fromSide: 'right', to: { x: 300, y: 0 }, toSide: 'left' };

// Grouped by action; each row names what makes the call a no-op.
const NO_CHANGE: Row[] = [
  ['select the selection again', (s) => s.select(null)],
  ['setMulti to the multi-selection it holds', (s) => s.setMulti(null)],
  ['setMulti with four empty lists', (s) => s.setMulti({ nodes: [], edges: [], texts: [], boxes: [] })],
  ['undo with no past', (s) => s.undo()],
  ['redo with no future', (s) => s.redo()],

  ['addNode at a non-finite point', (s) => s.addNode('server', 'x', Infinity, 0)],
  ['addNode at NaN', (s) => s.addNode('server', 'x', 0, NaN)],
  ['moveNode to where it is', (s) => s.moveNode('a', 0, 0)],
  ['moveNode to -Infinity', (s) => s.moveNode('a', -Infinity, 0)],
  ['duplicateNode of a missing node', (s) => s.duplicateNode('zz')],
  ['renameNode to its label', (s) => s.renameNode('a', 'api')],
  ['renameNode to a blank label', (s) => s.renameNode('a', '  ')],
  ['patchNode with the same values', (s) => s.patchNode('a', { label: 'api', w: 160, links: { repo: 'r' } })],
  ['patchNode removing an absent member', (s) => s.patchNode('a', { color: undefined })],
  ['patchNode toggling a 9th pattern (the same full list)', (s) => s.patchNode('a', { patterns: [...PATTERNS] })],
  ['patchNode with 9 patterns', (s) => s.patchNode('a', { patterns: [...PATTERNS, 'one-more'] })],
  ['patchNode with an infinite x', (s) => s.patchNode('a', { x: Infinity })],
  ['patchNode with an infinite width', (s) => s.patchNode('a', { w: Infinity })],
  ['patchNode with a NaN height', (s) => s.patchNode('a', { h: NaN })],
  ['patchNode with an infinite contract value', (s) => s.patchNode('a', { contract: { rps: { value: Infinity, prov: 'assumed' } } })],

  ['addEdge from a node to itself', (s) => s.addEdge('a', 'right', 'a', 'left')],
  ['addEdge with a NaN anchor', (s) => s.addEdge('a', 'right', 'b', 'left', NaN)],
  ['setEdgeLabel to its label', (s) => s.setEdgeLabel('ab', 'calls')],
  ['reverseEdge of a missing edge', (s) => s.reverseEdge('zz')],
  ['patchEdge with the same values', (s) => s.patchEdge('ab', { fromPos: 0.2, points: [{ x: 0, y: 0 }] })],
  ['patchEdge with an infinite bend', (s) => s.patchEdge('ab', { points: [{ x: Infinity, y: 1 }] })],
  ['patchEdge with an infinite label offset', (s) => s.patchEdge('ab', { labelOffset: { x: 0, y: -Infinity } })],

  ['addText at a non-finite point', (s) => s.addText(NaN, 0)],
  ['setText to its text', (s) => s.setText('t', 'note')],
  ['setText of a missing note', (s) => s.setText('zz', 'x')],
  ['moveText to where it is', (s) => s.moveText('t', 10, 400)],
  ['patchText with the same text', (s) => s.patchText('t', { text: 'note' })],
  ['patchText with an infinite y', (s) => s.patchText('t', { y: Infinity })],
  ['patchText with an infinite size', (s) => s.patchText('t', { size: Infinity })],

  ['addBox at a non-finite point', (s) => s.addBox(0, Infinity)],
  ['moveBox to where it is', (s) => s.moveBox('g', -10, -10)],
  ['resizeBox to its size', (s) => s.resizeBox('g', 500, 200)],
  ['resizeBox below the minimum of a box at the minimum', (s) => s.resizeBox('small', 20, 20)],
  ['resizeBox to Infinity', (s) => s.resizeBox('g', Infinity, 200)],
  ['setBoxLabel to its label', (s) => s.setBoxLabel('g', 'Group')],
  ['setBoxLabel to blank on a box without one', (s) => s.setBoxLabel('small', ' ')],
  ['patchBox with the same size', (s) => s.patchBox('g', { w: 500, h: 200 })],
  ['patchBox with an infinite width', (s) => s.patchBox('g', { w: Infinity })],
  ['collapseBox of a collapsed box', (s) => s.collapseBox('shut')],
  ['expandBox of an open box', (s) => s.expandBox('g')],
  ['moveSelectedBy without a multi-selection', (s) => s.moveSelectedBy(5, 5)],
  ['removeSelection with nothing selected', (s) => s.removeSelection()],

  ['resizeNode to its size', (s) => s.resizeNode('a', { w: 160 })],
  ['resizeNode below the minimum of a node at the minimum', (s) => s.resizeNode('m40', { w: 10, h: 10 })],
  ['resizeNode to Infinity', (s) => s.resizeNode('a', { w: Infinity })],
  ['resizeNode to NaN', (s) => s.resizeNode('a', { h: NaN })],
  ['setNodeOpacity to its opacity', (s) => s.setNodeOpacity('a', 0.5)],
  ['setNodeOpacity to NaN', (s) => s.setNodeOpacity('a', NaN)],
  ['grabOrInsertBend of a missing edge', (s) => s.grabOrInsertBend('zz', ENDS, { x: 150, y: 50 })],
  ['grabOrInsertBend at a non-finite point', (s) => s.grabOrInsertBend('ab', ENDS, { x: NaN, y: 50 })],
  ['grabOrInsertBend on a bend (a grab)', (s) => s.grabOrInsertBend('ab', ENDS, { x: 1, y: 1 })],
  ['moveBend to where it is', (s) => s.moveBend('ab', 0, { x: 0, y: 0 }, false)],
  ['moveBend to a non-finite point', (s) => s.moveBend('ab', 0, { x: Infinity, y: 0 }, true)],
  ['moveBend of a missing bend', (s) => s.moveBend('ab', 3, { x: 5, y: 5 }, true)],
  ['removeBend of a missing bend', (s) => s.removeBend('ab', 3)],
  ['connect a node to itself', (s) => s.connect('a', 'right', undefined, 'a', { x: 0, y: 0 })],
  ['connect toward a non-finite point', (s) => s.connect('a', 'right', undefined, 'b', { x: NaN, y: 0 })],
  ['reattachEdge onto the node at its other end', (s) => s.reattachEdge('ab', 'from', 'b', { x: 300, y: 0 })],
  ['reattachEdge toward a non-finite point', (s) => s.reattachEdge('ab', 'to', 'm40', { x: 0, y: -Infinity })],

  ['buildClipboard', (s) => s.buildClipboard()],
  ['pasteClipboard at a non-finite point', (s) => s.pasteClipboard({ kind: 'node', node: node(0, 0) }, { x: NaN, y: 0 })],

  ['renameDoc to its name', (s) => s.renameDoc('test')],
  ['setPurpose to its purpose', (s) => s.setPurpose('sell things')],
  ['setNotes to its notes', (s) => s.setNotes('a', 'hot path')],
  ['setNotes to blank on a node without notes', (s) => s.setNotes('b', '   ')],
  ['setRuntime to its runtime', (s) => s.setRuntime('a', 'Node')],
  ['setRuntime to "—" on a node without one', (s) => s.setRuntime('b', '—')],
  ['setContractField to its value', (s) => s.setContractField('a', 'rps', 100)],
  ['setContractField to Infinity', (s) => s.setContractField('a', 'rps', Infinity)],
  ['setContractMeasured to NaN', (s) => s.setContractMeasured('a', 'rps', NaN, 'lab')],
  ['clearContractField of a missing key', (s) => s.clearContractField('a', 'zz')],
  ['addDecision with a blank text', (s) => s.addDecision('node', 'a', { text: '  ' })],
  ['addFlow of a flow with an infinite number', (s) => s.addFlow({ name: 'x', steps: [], guarantees: { sloP95Ms: Infinity } } as Flow)],
  ['patchFlow with its name', (s) => s.patchFlow('f', { name: 'checkout' })],
  ['patchFlow with an infinite guarantee', (s) => s.patchFlow('f', { guarantees: { sloP95Ms: Infinity } } as Partial<Flow>)],
  ['addFlowStep for a missing node', (s) => s.addFlowStep('f', 'zz')],
  ['removeFlowStep past the end', (s) => s.removeFlowStep('f', 5)],
  ['patchFlowStep with its values', (s) => s.patchFlowStep('f', 0, { retries: 2, effects: [] })],
  ['patchFlowStep with infinite retries', (s) => s.patchFlowStep('f', 0, { retries: Infinity })],

  ['addMindNode under a missing parent', (s) => s.addMindNode('zz')],
  ['renameMindNode to its text', (s) => s.renameMindNode('m', 'm')],
  ['deleteMindNode of the root', (s) => s.deleteMindNode('root')],
  ['moveMindNode to where it is', (s) => s.moveMindNode('m', 'root')],
  ['patchMindNode with its text', (s) => s.patchMindNode('m', { text: 'm' })],
  ['patchMindNode with an infinite position', (s) => s.patchMindNode('m', { x: Infinity })],
  ['setMindPositions to where the topic is', (s) => s.setMindPositions([{ id: 'm', x: 5.2, y: 6 }])],
];

// Actions that change the state whatever their arguments, and why.
const ALWAYS_CHANGE: Record<string, string> = {
  toggleMulti: 'adds or removes an id',
  snapshot: 'records an undo point without comparing',
  replaceDoc: 'installs a document and a fresh history',
  commitDoc: 'installs a document as one undo step',
  newDoc: 'installs a new document',
  newMindmap: 'installs a new document',
  loadSample: 'installs a new document',
  removeDecision: 'records its undo step and restamps even for an unknown id',
  removeFlow: 'records its undo step and restamps even for an unknown id',
};

// Actions whose no-change case needs a set-up first; each has a test of its own below.
const SET_UP_FIRST = ['selectAll', 'clearMindPositions'];

beforeEach(() => {
  vi.useFakeTimers({ now: new Date(NOW) });
  useDoc.setState({ doc: fixture(), selection: null, multi: null, past: [], future: [] });
});
afterEach(() => vi.useRealTimers());

function expectNoChange(call: () => unknown) {
  const before = S();
  const notified = vi.fn();
  const unsubscribe = useDoc.subscribe(notified);
  try {
    call();
  } finally {
    unsubscribe();
  }
  expect(notified).not.toHaveBeenCalled();
  expect(S().doc).toBe(before.doc);
  expect(S().doc.meta.modifiedAt).toBe(OLD);
  expect(S().past).toBe(before.past);
}

describe('an action that changes no value leaves the state as it was', () => {
  it('the fixture is a valid, writable document', () => {
    expect(() => stringifyDocument(fixture())).not.toThrow();
  });

  it.each(NO_CHANGE)('%s', (_name, call) => expectNoChange(() => call(S())));

  it('selectAll when everything is selected already', () => {
    S().selectAll();
    expectNoChange(() => S().selectAll());
  });

  it('clearMindPositions on a map without positions', () => {
    S().patchMindNode('m', { x: undefined, y: undefined });
    useDoc.setState({ doc: { ...S().doc, meta: { ...S().doc.meta, modifiedAt: OLD } } });
    expectNoChange(() => S().clearMindPositions());
  });

  it('moveSelectedBy of a zero or non-finite step', () => {
    S().setMulti({ nodes: ['a'], edges: [], texts: [], boxes: [] });
    expectNoChange(() => S().moveSelectedBy(0, 0));
    expectNoChange(() => S().moveSelectedBy(Infinity, 0));
  });

  it('covers every action of the store', () => {
    const named = new Set(NO_CHANGE.map(([name]) => name.split(' ')[0]));
    const missing = Object.keys(S())
      .filter((key) => typeof (S() as unknown as Record<string, unknown>)[key] === 'function')
      .filter((key) => !named.has(key) && !(key in ALWAYS_CHANGE) && !SET_UP_FIRST.includes(key));
    expect(missing, 'give each action a no-change row in NO_CHANGE, or a reason in ALWAYS_CHANGE').toEqual([]);
  });
});

describe('the same actions still change what they are given to change', () => {
  it.each<Row>([
    ['patchNode with a finite width', (s) => s.patchNode('a', { w: 200 })],
    ['moveNode by one', (s) => s.moveNode('a', 1, 0)],
    ['resizeBox larger', (s) => s.resizeBox('small', 200, 130)],
    ['renameDoc', (s) => s.renameDoc('other')],
    ['patchNode dropping a pattern', (s) => s.patchNode('a', { patterns: PATTERNS.slice(1) })],
    ['setMindPositions by a whole unit', (s) => s.setMindPositions([{ id: 'm', x: 6, y: 6 }])],
  ])('%s', (_name, call) => {
    const before = S().doc;
    call(S());
    expect(S().doc).not.toBe(before);
    expect(() => stringifyDocument(S().doc)).not.toThrow();
  });
});
