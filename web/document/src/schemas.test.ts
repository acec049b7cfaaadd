import { describe, expect, it } from 'vitest';
import {
  BoxSchema,
  ContractField,
  DecisionSchema,
  DocumentSchema,
  EdgeSchema,
  EffectKind,
  FlowStepSchema,
  MindNodeSchema,
  NodeSchema,
  TextSchema,
} from './index';

const node = { type: 'server', x: 0, y: 0, label: 'api' };
const edge = { from: 'a', to: 'b', fromSide: 'right', toSide: 'left' };
const box = { x: 0, y: 0, w: 100, h: 80 };
const step = { node: 'n1', effects: [] };
const topic = { text: '', parent: 'root', order: 1 };
const doc = {
  docVersion: 1,
  id: 'd1',
  name: '',
  nodes: {},
  edges: {},
  meta: { createdAt: 'x', modifiedAt: 'y' },
};
const pts = (n: number) => Array.from({ length: n }, (_, i) => ({ x: i, y: i }));

type Case = [string, { safeParse(v: unknown): { success: boolean } }, unknown, boolean];

describe('schema bounds', () => {
  it.each<Case>([
    ['node w 39.9', NodeSchema, { ...node, w: 39.9 }, false],
    ['node w 40', NodeSchema, { ...node, w: 40 }, true],
    ['node h 31', NodeSchema, { ...node, h: 31 }, false],
    ['node opacity 0.1', NodeSchema, { ...node, opacity: 0.1 }, false],
    ['node opacity 0.2', NodeSchema, { ...node, opacity: 0.2 }, true],
    ['node opacity 1.01', NodeSchema, { ...node, opacity: 1.01 }, false],
    ['node 8 patterns', NodeSchema, { ...node, patterns: Array(8).fill('p') }, true],
    ['node 9 patterns', NodeSchema, { ...node, patterns: Array(9).fill('p') }, false],
    ['node empty type', NodeSchema, { ...node, type: '' }, false],
    ['node empty label', NodeSchema, { ...node, label: '' }, true],
    ['node x NaN', NodeSchema, { ...node, x: NaN }, false],
    ['node unknown provenance', NodeSchema, { ...node, contract: { r: { value: 1, prov: 'guessed' } } }, false],
    ['contract value Infinity', ContractField, { value: Infinity, prov: 'assumed' }, false],
    ['edge 12 points', EdgeSchema, { ...edge, points: pts(12) }, true],
    ['edge 13 points', EdgeSchema, { ...edge, points: pts(13) }, false],
    ['edge fromPos 1', EdgeSchema, { ...edge, fromPos: 1 }, true],
    ['edge fromPos 1.01', EdgeSchema, { ...edge, fromPos: 1.01 }, false],
    ['edge toPos -0.01', EdgeSchema, { ...edge, toPos: -0.01 }, false],
    ['edge bad side', EdgeSchema, { ...edge, toSide: 'middle' }, false],
    ['edge empty from', EdgeSchema, { ...edge, from: '' }, false],
    ['text size 0', TextSchema, { x: 0, y: 0, text: '', size: 0 }, false],
    ['box opacity 0.5', BoxSchema, { ...box, opacity: 0.5 }, true],
    ['box opacity 0.6', BoxSchema, { ...box, opacity: 0.6 }, false],
    ['box w 0', BoxSchema, { ...box, w: 0 }, false],
    ['step retries 0', FlowStepSchema, { ...step, retries: 0 }, true],
    ['step retries 5', FlowStepSchema, { ...step, retries: 5 }, true],
    ['step retries 2.5', FlowStepSchema, { ...step, retries: 2.5 }, false],
    ['step retries 6', FlowStepSchema, { ...step, retries: 6 }, false],
    ['decision empty text', DecisionSchema, { target: 'n1', kind: 'node', text: '', date: '' }, false],
    ['decision any date', DecisionSchema, { target: 'n1', kind: 'node', text: 'x', date: 'someday' }, true],
    ['topic parent null', MindNodeSchema, { ...topic, parent: null }, true],
    ['topic parent absent', MindNodeSchema, { text: '', order: 1 }, false],
    ['null in an optional field', NodeSchema, { ...node, notes: null }, false],
    ['document minimal', DocumentSchema, doc, true],
    ['document docVersion 2', DocumentSchema, { ...doc, docVersion: 2 }, false],
    ['document docVersion "1"', DocumentSchema, { ...doc, docVersion: '1' }, false],
    ['document empty id', DocumentSchema, { ...doc, id: '' }, false],
    ['document without meta', DocumentSchema, { ...doc, meta: undefined }, false],
    ['document without nodes', DocumentSchema, { ...doc, nodes: undefined }, false],
    ['document without edges', DocumentSchema, { ...doc, edges: undefined }, false],
    ['dangling edge ends', DocumentSchema, { ...doc, edges: { e: edge } }, true],
    ['bad record inside a map', DocumentSchema, { ...doc, nodes: { n: { ...node, w: 1 } } }, false],
  ])('%s', (_name, schema, value, ok) => {
    expect(schema.safeParse(value).success).toBe(ok);
  });

  it('drops unknown keys at every depth and returns a fresh object', () => {
    const input = {
      ...doc,
      extra: 1,
      nodes: { n1: { ...node, extra: 2, links: { repo: 'r', extra: 3 }, patterns: ['p'] } },
    };
    const out = DocumentSchema.parse(input);
    expect(out).toEqual({ ...doc, nodes: { n1: { ...node, links: { repo: 'r' }, patterns: ['p'] } } });
    expect(out).not.toBe(input);
    expect(out.nodes).not.toBe(input.nodes);
    expect(out.nodes.n1.patterns).not.toBe(input.nodes.n1.patterns);
    expect(out.meta).not.toBe(input.meta);
  });

  it('lists enumeration values in their order', () => {
    expect(EffectKind.options).toEqual([
      'write', 'delete', 'publish', 'consume', 'charge', 'refund', 'reserve', 'release', 'notify', 'call',
    ]);
  });
});
