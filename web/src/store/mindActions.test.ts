import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DocumentSchema, type Document, type MindNode } from '@vantrel/document';
import { useDoc, type DocState } from './useDoc';
import { makeDoc } from './testDoc';

const S = () => useDoc.getState();
const OLD = '2020-01-01T00:00:00.000Z';
const NOW = '2031-05-06T07:08:09.010Z';
const t = (parent: string | null, order: number, extra: Partial<MindNode> = {}): MindNode => ({ text: '', parent, order, ...extra });

// root ─ a(1) ─ a1(1) ─ a1x(1)
//      │       └ a2(2)
//      └ b(2, collapsed)
// c1 ⇄ c2 is a parent cycle a file may hold.
function fixture(): Document {
  return makeDoc({
    kind: 'mindmap',
    mind: {
      root: t(null, 0),
      a: t('root', 1, { side: 'left' }), b: t('root', 2, { collapsed: true }),
      a1: t('a', 1, { x: 5, y: 6 }), a2: t('a', 2), a1x: t('a1', 1),
      c1: t('c2', 1), c2: t('c1', 1),
    },
  });
}

beforeEach(() => {
  vi.useFakeTimers({ now: new Date(NOW) });
  useDoc.setState({ doc: fixture(), selection: null, multi: null, past: [], future: [] });
});
afterEach(() => vi.useRealTimers());
const mind = () => S().doc.mind!;

describe('every topic change restamps and leaves the undo point to the canvas', () => {
  it.each<[string, (s: DocState) => void]>([
    ['addMindNode', (s) => s.addMindNode('a')],
    ['renameMindNode', (s) => s.renameMindNode('a', 'renamed')],
    ['deleteMindNode', (s) => s.deleteMindNode('a')],
    ['moveMindNode', (s) => s.moveMindNode('b', 'a')],
    ['patchMindNode', (s) => s.patchMindNode('a', { state: 'chosen' })],
    ['setMindPositions', (s) => s.setMindPositions([{ id: 'b', x: 1, y: 2 }])],
    ['clearMindPositions', (s) => s.clearMindPositions()],
  ])('%s', (_name, run) => {
    const before = S().doc;
    run(S());
    expect(S().doc).not.toBe(before);
    expect(S().past).toEqual([]);
    expect(S().doc.meta.modifiedAt).toBe(NOW);
    expect(DocumentSchema.safeParse(S().doc).success).toBe(true);
  });
});

describe('refused changes leave the document as it was', () => {
  it.each<[string, (s: DocState) => void]>([
    ['addMindNode under a missing parent', (s) => s.addMindNode('zz')],
    ['renameMindNode of a missing topic', (s) => s.renameMindNode('zz', 'x')],
    ['deleteMindNode of the root', (s) => s.deleteMindNode('root')],
    ['deleteMindNode of a missing topic', (s) => s.deleteMindNode('zz')],
    ['moveMindNode of the root', (s) => s.moveMindNode('root', 'a')],
    ['moveMindNode under itself', (s) => s.moveMindNode('a', 'a')],
    ['moveMindNode under its own grandchild', (s) => s.moveMindNode('a', 'a1x')],
    ['moveMindNode under a topic in a parent cycle', (s) => s.moveMindNode('b', 'c1')],
    ['moveMindNode under a missing parent', (s) => s.moveMindNode('b', 'zz')],
    ['moveMindNode of a missing topic', (s) => s.moveMindNode('zz', 'a')],
    ['patchMindNode order NaN', (s) => s.patchMindNode('a', { order: NaN })],
    ['patchMindNode without parent', (s) => s.patchMindNode('a', { parent: undefined })],
    ['setMindPositions of unknown or non-finite topics', (s) => s.setMindPositions([{ id: 'zz', x: 1, y: 1 }, { id: 'a', x: NaN, y: 0 }])],
  ])('%s', (_name, run) => {
    const before = S().doc;
    run(S());
    expect(S().doc).toBe(before);
  });

  it('clears positions only when a topic has one', () => {
    S().clearMindPositions();
    const before = S().doc;
    S().clearMindPositions();
    expect(S().doc).toBe(before);
  });

  it('ignores an architecture document', () => {
    useDoc.setState({ doc: makeDoc() });
    const before = S().doc;
    S().addMindNode('root');
    S().setMindPositions([{ id: 'root', x: 1, y: 1 }]);
    S().clearMindPositions();
    expect(S().doc).toBe(before);
  });
});

describe('addMindNode', () => {
  it.each([
    ['after the first of orders 1 and 2', 'a1', 1.5],
    ['after the second', 'a2', 3],
    ['without an after id', undefined, 3],
  ])('orders a new child %s', (_name, after, order) => {
    const id = S().addMindNode('a', after);
    expect(mind()[id]).toEqual({ text: '', parent: 'a', order });
  });

  it('opens a collapsed parent and starts its children at 1', () => {
    const id = S().addMindNode('b');
    expect(mind()[id].order).toBe(1);
    expect('collapsed' in mind().b).toBe(false);
  });
});

describe('deleteMindNode', () => {
  it('removes the branch below the topic', () => {
    S().deleteMindNode('a');
    expect(Object.keys(mind()).sort()).toEqual(['b', 'c1', 'c2', 'root']);
  });

  it('ends on a parent cycle', () => {
    S().deleteMindNode('c1');
    expect(Object.keys(mind()).sort()).toEqual(['a', 'a1', 'a1x', 'a2', 'b', 'root']);
  });
});

describe('moveMindNode', () => {
  it.each([
    ['before the first sibling', { anchor: 'a1', before: true }, 0],
    ['between two siblings', { anchor: 'a2', before: true }, 1.5],
    ['after the last sibling', { anchor: 'a2', before: false }, 3],
    ['next to a topic that is no sibling', { anchor: 'root', before: true }, 3],
    ['without an anchor', undefined, 3],
  ])('re-parents %s', (_name, anchor, order) => {
    S().moveMindNode('b', 'a', anchor);
    expect(mind().b).toEqual({ text: '', parent: 'a', order, collapsed: true });
  });

  it('sets the side only under the root, and keeps it elsewhere', () => {
    S().moveMindNode('a1', 'root', undefined, 'right');
    expect(mind().a1).toMatchObject({ parent: 'root', order: 3, side: 'right', x: 5, y: 6 });
    S().moveMindNode('a', 'b', undefined, 'right');
    expect(mind().a).toMatchObject({ parent: 'b', order: 1, side: 'left' });
  });

  it('takes a topic out of a parent cycle', () => {
    S().moveMindNode('c1', 'root');
    expect(mind().c1).toMatchObject({ parent: 'root', order: 3 });
  });
});

describe('positions', () => {
  it('rounds halves upward', () => {
    S().setMindPositions([{ id: 'a', x: 10.5, y: -10.5 }, { id: 'b', x: -0.6, y: 2.49 }, { id: 'zz', x: 1, y: 1 }]);
    expect(mind().a).toMatchObject({ x: 11, y: -10 });
    expect(mind().b).toMatchObject({ x: -1, y: 2 });
    expect('zz' in mind()).toBe(false);
  });

  it('clears every manual position', () => {
    S().setMindPositions([{ id: 'a', x: 1, y: 1 }]);
    S().clearMindPositions();
    expect(Object.values(mind()).some((topic) => 'x' in topic || 'y' in topic)).toBe(false);
  });
});
