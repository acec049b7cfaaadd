import { beforeEach, describe, expect, it, vi } from 'vitest';
import { DocumentSchema, parseDocument, sampleCheckout, stringifyDocument, type Document } from '@vantrel/document';
import { HISTORY_LIMIT, useDoc } from './useDoc';

const S = () => useDoc.getState();
const doc = (id: string, name = id): Document => ({
  docVersion: 1,
  id,
  name,
  nodes: { n1: { type: 'server', x: 0, y: 0, label: 'a' } },
  edges: {},
  boxes: { b1: { x: 0, y: 0, w: 100, h: 100 }, b2: { x: 200, y: 0, w: 100, h: 100 } },
  meta: { createdAt: 't', modifiedAt: 't' },
});
const multi = (nodes: string[] = [], boxes: string[] = []) => ({ nodes, edges: [], texts: [], boxes });

/** Counts store notifications while `run` executes. */
function notifications(run: () => void): number {
  let n = 0;
  const off = useDoc.subscribe(() => n++);
  run();
  off();
  return n;
}

beforeEach(() => useDoc.setState({ doc: doc('d'), selection: null, multi: null, past: [], future: [] }));

describe('history', () => {
  it('starts on the sample document', async () => {
    // A fresh module instance shows the initial state untouched by beforeEach.
    vi.resetModules();
    const fresh = (await import('./useDoc')).useDoc.getState();
    expect(fresh.doc).toEqual(sampleCheckout());
    expect([fresh.past, fresh.future, fresh.selection, fresh.multi]).toEqual([[], [], null, null]);
  });

  it('keeps the newest 100 undo steps', () => {
    const docs = Array.from({ length: HISTORY_LIMIT + 1 }, (_, i) => doc(`d${i}`));
    for (const d of docs) {
      useDoc.setState({ doc: d });
      S().snapshot();
    }
    expect(S().past).toHaveLength(100);
    expect(S().past[0]).toBe(docs[1]);
    expect(S().past[99]).toBe(docs[100]);
  });

  it('keeps the first 100 redo steps', () => {
    const docs = Array.from({ length: 103 }, (_, i) => doc(`d${i}`));
    useDoc.setState({ doc: docs[101], past: docs.slice(1, 101), future: [docs[102]] });
    for (let i = 0; i < 101; i++) S().undo();
    expect(S().doc).toBe(docs[1]);
    expect(S().future).toHaveLength(100);
    expect(S().future[0]).toBe(docs[2]);
    expect(S().future[99]).toBe(docs[101]);
  });

  it('undo then redo restores the same objects; a snapshot after undo drops the future', () => {
    const a = S().doc;
    S().snapshot();
    const b = doc('d', 'changed');
    useDoc.setState({ doc: b });
    S().undo();
    expect(S().doc).toBe(a);
    expect(S().future).toEqual([b]);
    S().redo();
    expect(S().doc).toBe(b);
    expect(S().past).toEqual([a]);
    S().undo();
    S().snapshot();
    expect(S().future).toEqual([]);
  });

  it('snapshot never compares: two in a row push the same document twice', () => {
    S().snapshot();
    S().snapshot();
    expect(S().past).toEqual([S().doc, S().doc]);
  });

  it('undo and redo on empty stacks do not notify', () => {
    expect(notifications(() => { S().undo(); S().redo(); })).toBe(0);
  });

  it('undo and redo clear the single selection and keep the multi-selection', () => {
    S().snapshot();
    S().setMulti(multi(['n1']));
    const kept = S().multi;
    S().undo();
    expect(S().multi).toBe(kept);
    S().select({ kind: 'node', id: 'n1' });
    useDoc.setState({ multi: kept });
    S().redo();
    expect(S().selection).toBeNull();
    expect(S().multi).toBe(kept);
  });

  it('commitDoc is one undoable change; replaceDoc starts a new history', () => {
    const before = S().doc;
    const proposal = doc('d', 'proposal');
    S().commitDoc(proposal);
    expect(S().doc).toBe(proposal);
    S().undo();
    expect(S().doc).toBe(before);

    S().snapshot();
    const same = { ...before };
    S().replaceDoc(same);
    expect(S().doc).toBe(same);
    expect([S().past, S().future]).toEqual([[], []]);
  });
});

describe('structural sharing', () => {
  it('an undo step and the edited document share every map and record the edit did not touch', () => {
    S().replaceDoc(sampleCheckout());
    const before = S().doc;
    S().snapshot();
    S().moveNode('n2', 1, 2);
    const after = S().doc;
    expect(S().past).toEqual([before]);
    expect(S().past[0]).toBe(before);
    expect(after.nodes).not.toBe(before.nodes);
    expect(after.nodes.n2).not.toBe(before.nodes.n2);
    for (const id of ['n1', 'n3', 'n4']) expect(after.nodes[id]).toBe(before.nodes[id]);
    expect(after.edges).toBe(before.edges);
    expect(after.flows).toBe(before.flows);
    expect(after.meta).toBe(before.meta);
    expect(before.nodes.n2).toMatchObject({ x: 312, y: 264 });
  });

  it('a drag is one undo step; undo and redo give back the very documents, which write as before', () => {
    const opened = parseDocument(stringifyDocument(sampleCheckout()));
    S().replaceDoc(opened);
    const text = stringifyDocument(opened);
    // One edit before the drag, so the drag starts from a document the store already made.
    S().snapshot();
    S().moveNode('n1', 10, 10);
    const start = S().doc;
    const startText = stringifyDocument(start);
    S().snapshot();
    for (let i = 1; i <= 30; i++) S().moveNode(i % 2 ? 'n2' : 'n3', 100 + i, 200 - i);
    const dragged = S().doc;
    const draggedText = stringifyDocument(dragged);
    expect(S().past).toHaveLength(2);
    expect([dragged.nodes.n2, dragged.nodes.n3]).toMatchObject([{ x: 129, y: 171 }, { x: 130, y: 170 }]);
    // The writer's output is what a plain document of the same content gives.
    expect(draggedText).toBe(stringifyDocument(JSON.parse(JSON.stringify(dragged)) as Document));
    S().undo();
    expect(S().doc).toBe(start);
    expect(stringifyDocument(S().doc)).toBe(startText);
    S().undo();
    expect(S().doc).toBe(opened);
    expect(stringifyDocument(S().doc)).toBe(text);
    S().redo();
    S().redo();
    expect(S().doc).toBe(dragged);
    expect(stringifyDocument(S().doc)).toBe(draggedText);
    expect(S().doc).toEqual(parseDocument(draggedText));
  });

  it('an edit of a missing element leaves the state and its subscribers alone', () => {
    expect(notifications(() => S().moveNode('constructor', 1, 1))).toBe(0);
  });
});

describe('selection', () => {
  it('select and setMulti clear each other; an empty multi-selection is stored as null', () => {
    S().setMulti(multi(['n1']));
    S().select({ kind: 'box', id: 'b1' });
    expect([S().selection, S().multi]).toEqual([{ kind: 'box', id: 'b1' }, null]);
    S().setMulti(multi());
    expect([S().selection, S().multi]).toEqual([null, null]);
  });

  it('selecting what is already selected does not notify', () => {
    S().select({ kind: 'node', id: 'n1' });
    expect(notifications(() => S().select({ kind: 'node', id: 'n1' }))).toBe(0);
    S().select(null);
    expect(notifications(() => { S().setMulti(multi()); S().setMulti(null); S().select(null); })).toBe(0);
  });

  it('toggleMulti folds the single selection in, toggles, and leaves null when empty', () => {
    S().select({ kind: 'box', id: 'b1' });
    S().toggleMulti('box', 'b2');
    expect(S().multi).toEqual(multi([], ['b1', 'b2']));
    expect(S().selection).toBeNull();
    S().toggleMulti('box', 'b2');
    expect(S().multi).toEqual(multi([], ['b1']));
    S().toggleMulti('box', 'b1');
    expect(S().multi).toBeNull();
  });

  it('toggleMulti of the selected element itself removes it again', () => {
    S().select({ kind: 'node', id: 'n1' });
    S().toggleMulti('node', 'n1');
    expect(S().multi).toBeNull();
  });

  it('toggleMulti does not change the lists of the previous multi-selection', () => {
    const before = multi(['n1']);
    S().setMulti(before);
    S().toggleMulti('node', 'n2');
    expect(before.nodes).toEqual(['n1']);
    expect(S().multi!.nodes).toEqual(['n1', 'n2']);
  });

  it.each([
    ['a document with elements', doc('d'), multi(['n1'], ['b1', 'b2'])],
    ['an empty document', { ...doc('d'), nodes: {}, boxes: undefined }, null],
  ])('selectAll on %s', (_name, d, expected) => {
    useDoc.setState({ doc: d as Document });
    S().selectAll();
    expect(S().multi).toEqual(expected);
  });

  it.each([
    ['the same id keeps', 'd', true],
    ['another id clears', 'other', false],
  ])('replaceDoc with %s the multi-selection', (_name, id, kept) => {
    S().setMulti(multi(['n1']));
    const m = S().multi;
    S().replaceDoc(doc(id));
    expect(S().multi).toBe(kept ? m : null);
    expect(S().selection).toBeNull();
  });
});

describe('new documents', () => {
  it.each([
    ['newDoc', () => S().newDoc(), 'untitled architecture'],
    ['newMindmap', () => S().newMindmap(), 'untitled mindmap'],
  ])('%s installs a valid blank document with a fresh history', (_name, run, name) => {
    S().snapshot();
    S().select({ kind: 'node', id: 'n1' });
    run();
    const d = S().doc;
    expect(DocumentSchema.safeParse(d).success).toBe(true);
    expect(d.name).toBe(name);
    expect(d.id).toMatch(/^[0-9a-f-]{36}$/);
    expect(d.meta.createdAt).toBe(d.meta.modifiedAt);
    expect(new Date(d.meta.createdAt).toISOString()).toBe(d.meta.createdAt);
    expect([S().past, S().selection]).toEqual([[], null]);
  });

  it('newMindmap has one root topic under an 8-digit id', () => {
    S().newMindmap();
    const mind = S().doc.mind!;
    const ids = Object.keys(mind);
    expect(ids).toHaveLength(1);
    expect(ids[0]).toMatch(/^[0-9a-f]{8}$/);
    expect(mind[ids[0]]).toEqual({ text: 'Central topic', parent: null, order: 0 });
    expect(S().doc.kind).toBe('mindmap');
  });

  it('loadSample twice gives the same content under two fresh ids', () => {
    S().loadSample();
    const first = S().doc;
    S().loadSample();
    const second = S().doc;
    expect(first.id).not.toBe(second.id);
    expect(first.id).not.toBe('sample-checkout');
    expect({ ...first, id: 'x' }).toEqual({ ...sampleCheckout(), id: 'x' });
    expect({ ...second, id: 'x' }).toEqual({ ...first, id: 'x' });
    expect(second.nodes).not.toBe(first.nodes);
  });
});
