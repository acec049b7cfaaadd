import { describe, expect, it } from 'vitest';
import { edge, makeDoc, node } from './testDoc';
import { presentMulti } from './presentMulti';

const doc = makeDoc({ nodes: { a: node(0, 0), b: node(0, 0) }, edges: { e: edge('a', 'b') }, texts: { t: { x: 0, y: 0, text: '' } } });
const multi = (nodes: string[], edges: string[] = [], texts: string[] = [], boxes: string[] = []) => ({ nodes, edges, texts, boxes });

describe('presentMulti', () => {
  it('keeps a selection whose ids all exist as the same object', () => {
    const m = multi(['a', 'b'], ['e'], ['t']);
    expect(presentMulti(doc, m)).toBe(m);
    expect(presentMulti(doc, null)).toBeNull();
  });

  it.each([
    ['a removed node and box', multi(['a', 'gone'], ['e'], [], ['box']), multi(['a'], ['e'])],
    ['an inherited name is no element', multi(['toString', 'b']), multi(['b'])],
    ['nothing left', multi(['x'], ['y'], ['z'], ['w']), null],
  ])('%s', (_case, m, present) => {
    expect(presentMulti(doc, m)).toEqual(present);
  });
});
