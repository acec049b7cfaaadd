import { describe, expect, it } from 'vitest';
import { ZodError } from 'zod';
import { migrate, parseDocument } from './index';

const meta = { createdAt: 'c', modifiedAt: 'm' };
const v0 = (extra: Record<string, unknown> = {}) => ({ id: 'd', name: 'old', meta, ...extra });
const node = (id: unknown, label = 'a') => ({ id, type: 'server', x: 0, y: 0, label });
const edge = (id: unknown) => ({ id, from: 'a', to: 'b', fromSide: 'right', toSide: 'left' });

describe('migrate', () => {
  it('reads a version-0 file: lists become maps keyed by the text of each id', () => {
    const doc = parseDocument(JSON.stringify(v0({ nodes: [node(1)], edges: [] })));
    expect(doc.docVersion).toBe(1);
    expect(doc.nodes).toEqual({ '1': { type: 'server', x: 0, y: 0, label: 'a' } });
    expect(doc.edges).toEqual({});
  });

  it('lets a later record with the same id replace an earlier one, and counts absent lists as empty', () => {
    const out = migrate(v0({ nodes: [node('n1', 'first'), node('n2'), node('n1', 'second')], keep: 'me' })) as Record<string, any>;
    expect(Object.keys(out.nodes)).toEqual(['n1', 'n2']);
    expect(out.nodes.n1.label).toBe('second');
    expect(out.edges).toEqual({});
    expect(out.keep).toBe('me');
  });

  it('does not change its input', () => {
    const input = v0({ nodes: [node('n1')], edges: [edge('e1')] });
    const before = JSON.stringify(input);
    migrate(input);
    expect(JSON.stringify(input)).toBe(before);
  });

  it('keeps a "__proto__" id as an ordinary key', () => {
    const out = migrate(JSON.parse(JSON.stringify(v0({ nodes: [node('__proto__')] })))) as Record<string, any>;
    expect(Object.keys(out.nodes)).toEqual(['__proto__']);
    expect(Object.getPrototypeOf(out.nodes)).toBe(Object.prototype);
  });

  it.each([
    ['docVersion 0.5', { docVersion: 0.5 }, 'no migration from docVersion 0.5'],
    ['docVersion -1', { docVersion: -1 }, 'no migration from docVersion -1'],
    ['nodes that is neither absent nor a list', { nodes: { n1: node('n1') } }, 'nodes of a version 0 document must be a list'],
    ['nodes null', { nodes: null }, 'nodes of a version 0 document must be a list'],
    ['edges as a string', { edges: 'x' }, 'edges of a version 0 document must be a list'],
    ['a list element that is not a record', { nodes: [3] }, 'nodes[0] of a version 0 document is not a record'],
    ['a record without id', { edges: [{ from: 'a' }] }, 'edges[0] of a version 0 document has no id'],
    // A string "1" is not a number, so the file counts as version 0 and its maps are refused.
    ['docVersion "1" with maps', { docVersion: '1', nodes: {}, edges: {} }, 'nodes of a version 0 document must be a list'],
  ])('refuses %s', (_name, extra, message) => {
    expect(() => migrate(v0(extra))).toThrow(new Error(message));
    expect(() => parseDocument(JSON.stringify(v0(extra)))).toThrow(message);
  });

  it('treats docVersion "1" with lists as version 0', () => {
    const doc = parseDocument(JSON.stringify(v0({ docVersion: '1', nodes: [node('n1')], edges: [edge('e1')] })));
    expect(Object.keys(doc.nodes)).toEqual(['n1']);
    expect(doc.edges.e1).toEqual({ from: 'a', to: 'b', fromSide: 'right', toSide: 'left' });
  });

  it('passes version 2 untouched and leaves the refusal to validation', () => {
    const input = v0({ docVersion: 2, nodes: {}, edges: {} });
    expect(migrate(input)).toBe(input);
    expect(() => parseDocument(JSON.stringify(input))).toThrow(ZodError);
  });

  it.each([null, 3, 'x', [1, 2]])('returns the non-document %j unchanged', (value) => {
    expect(migrate(value)).toBe(value);
  });
});
