import { describe, expect, it } from 'vitest';
import { architectureBrief } from './architectureBrief';
import { briefDoc } from './testing/testSupport';

const node = (label: string, extra = {}) => ({ type: 'server', label, x: 0, y: 0, ...extra });
const edge = (from: string, to: string, extra = {}) => ({ from, to, fromSide: 'right' as const, toSide: 'left' as const, ...extra });

describe('architectureBrief', () => {
  it('gives a minimal document only its name, nodes and edges, one-space indented', () => {
    const doc = briefDoc({
      nodes: { a: node('API', { notes: '' }), b: node('DB') },
      edges: { e1: edge('a', 'b', { label: '' }) },
      boxes: { z: { x: 0, y: 0, w: 10, h: 10, label: '' } },
    });
    const text = architectureBrief(doc);
    expect(JSON.parse(text)).toEqual({
      diagram: 'Checkout',
      nodes: [{ id: 'a', label: 'API', type: 'server' }, { id: 'b', label: 'DB', type: 'server' }],
      edges: [{ from: 'a', to: 'b' }],
    });
    expect(text.split('\n')[1]).toBe(' "diagram": "Checkout",');
  });

  it('adds intent, purposes, zones, flows and budgets in order, without positions, notes or decisions', () => {
    const doc = briefDoc({
      purpose: 'take payments',
      nodes: { a: node('API', { notes: 'front door', contract: { rps: { value: 5, prov: 'preset' } } }) },
      edges: { e1: edge('a', 'a', { label: 'retry', notes: 'self call' }) },
      boxes: { z1: { x: 0, y: 0, w: 1, h: 1 }, z2: { x: 0, y: 0, w: 1, h: 1, notes: 'pci scope' }, z3: { x: 0, y: 0, w: 1, h: 1, label: 'VPC' } },
      flows: {
        f: {
          name: 'Pay',
          steps: [{ node: 'a', effects: [{ kind: 'charge', target: 'card' }], delivery: 'sync' }, { node: 'a', effects: [] }],
          guarantees: { noDoubleCharge: true, exactlyOnce: false },
        },
        g: { name: 'Bare', steps: [] },
      },
      texts: { t: { x: 0, y: 0, text: 'canvas note' } },
      decisions: { d: { target: 'a', kind: 'node', text: 'why', date: '2024-01-01' } },
      budgets: { sloP95Ms: 300 },
    });
    const brief = JSON.parse(architectureBrief(doc));
    expect(Object.keys(brief)).toEqual(['diagram', 'intent', 'nodes', 'edges', 'zones', 'flows', 'budgets']);
    expect(brief.nodes).toEqual([{ id: 'a', label: 'API', type: 'server', purpose: 'front door' }]);
    expect(brief.edges).toEqual([{ from: 'a', to: 'a', label: 'retry', purpose: 'self call' }]);
    expect(brief.zones).toEqual([{ purpose: 'pci scope' }, { label: 'VPC' }]);
    expect(brief.flows).toEqual([
      { name: 'Pay', steps: [{ node: 'a', effects: ['charge:card'], delivery: 'sync' }, { node: 'a', effects: [] }], guarantees: ['noDoubleCharge', 'exactlyOnce'] },
      { name: 'Bare', steps: [] },
    ]);
    expect(brief.budgets).toEqual({ sloP95Ms: 300 });
    expect(architectureBrief(doc)).not.toMatch(/canvas note|"x"|rps|why/);
  });
});
