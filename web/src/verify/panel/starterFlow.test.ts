import { describe, expect, it } from 'vitest';
import type { Document, Edge, Node } from '@vantrel/document';
import { verifyDocument } from '../verifyDocument';
import { starterFlow } from './starterFlow';
import { summaryText } from './flowTexts';

const edge = (from: string, to: string): Edge => ({ from, to, fromSide: 'right', toSide: 'left' });

function diagram(types: Record<string, string>, edges: Array<[string, string]> = []): Document {
  const nodes: Record<string, Node> = {};
  for (const [id, type] of Object.entries(types)) nodes[id] = { type, label: id, x: 0, y: 0 };
  return {
    docVersion: 1, id: 'd', name: 'd', nodes,
    edges: Object.fromEntries(edges.map(([f, t], i) => [`e${i}`, edge(f, t)])),
    meta: { createdAt: '2026-01-01T00:00:00.000Z', modifiedAt: '2026-01-01T00:00:00.000Z' },
  };
}

const stepNodes = (doc: Document) => starterFlow(doc)?.steps.map((s) => s.node);
const expected = (doc: Document) => starterFlow(doc)?.guarantees?.eventualDelivery?.expect;

describe('starterFlow', () => {
  it('offers nothing without a compute node, whatever else the diagram holds', () => {
    expect(starterFlow(diagram({}))).toBeNull();
    expect(starterFlow(diagram({ db: 'database', q: 'queue', u: 'user' }, [['q', 'db']]))).toBeNull();
  });

  it.each<[string, Record<string, string>, Array<[string, string]>, string[], string]>([
    ['a compute node without a queue', { db: 'database', api: 'server' }, [['api', 'db']], ['api'], 'records'],
    ['a queue leading back into the compute node', { api: 'server', q: 'queue' }, [['api', 'q'], ['q', 'api']], ['api'], 'records'],
    ['a queue without outgoing edges', { api: 'server', q: 'queue' }, [['api', 'q']], ['api'], 'records'],
    ['a queue feeding a worker', { api: 'server', q: 'queue', wk: 'worker' }, [['api', 'q'], ['q', 'wk']], ['api', 'wk'], 'record-status'],
    ['an event bus counts as a queue', { fn: 'lambda', b: 'bus', wk: 'worker' }, [['b', 'wk']], ['fn', 'wk'], 'record-status'],
    ['the first compute node and the first queue edge', { db: 'database', a: 'container', b: 'server', q: 'queue', x: 'worker', y: 'cron' },
      [['a', 'q'], ['q', 'x'], ['q', 'y']], ['a', 'x'], 'record-status'],
  ])('%s', (_case, types, edges, nodes, target) => {
    const doc = diagram(types, edges);
    expect(stepNodes(doc)).toEqual(nodes);
    expect(expected(doc)).toEqual({ kind: 'write', target });
  });

  it('builds the two-step starter whose verification shows four violations across seven scenarios', () => {
    const doc = diagram({ api: 'server', queue: 'queue', wk: 'worker' }, [['api', 'queue'], ['queue', 'wk']]);
    const flow = starterFlow(doc)!;
    expect(flow).toEqual({
      name: 'Main flow (starter)',
      steps: [
        { node: 'api', effects: [{ kind: 'write', target: 'records' }, { kind: 'publish', target: 'RecordCreated' }], retries: 1 },
        { node: 'wk', delivery: 'atLeastOnce', ack: 'before', effects: [{ kind: 'consume', target: 'RecordCreated' }, { kind: 'write', target: 'record-status' }] },
      ],
      guarantees: { exactlyOnce: true, eventualDelivery: { expect: { kind: 'write', target: 'record-status' }, withinMs: 60000 } },
    });
    const report = verifyDocument({ ...doc, flows: { f: flow } });
    expect(summaryText(report.flows[0])).toBe('✗ "Main flow (starter)": 4 violations across 7 scenarios');
  });
});
