import { describe, expect, it } from 'vitest';
import { diffDocuments, sampleCheckout, type Document } from './index';

const none = { added: [], removed: [], changed: [] };
type Change = (d: Document) => void;

describe('diffDocuments', () => {
  it.each<[string, Change, Partial<Record<'nodes' | 'edges' | 'boxes' | 'texts', object>>]>([
    ['moving every node and bending every edge', (d) => {
      for (const n of Object.values(d.nodes)) { n.x += 40; n.y -= 8; }
      for (const e of Object.values(d.edges)) { e.points = [{ x: 1, y: 2 }]; e.via = { x: 3, y: 4 }; }
    }, {}],
    ['resizing, moving and collapsing a box', (d) => {
      d.boxes!.b1 = { ...d.boxes!.b1, x: 9, y: 9, w: 999, h: 999, collapsed: true, members: ['n1'] };
    }, {}],
    ['moving a note', (d) => { d.texts!.t1.x = 500; }, {}],
    ['renaming the document, adding a flow, changing purpose and budgets', (d) => {
      d.name = 'other';
      d.purpose = 'why';
      d.budgets = { sloP95Ms: 1 };
      d.flows!.f2 = { name: 'new', steps: [] };
    }, {}],
    ['reordering the keys of a record', (d) => {
      const n = d.nodes.n3;
      d.nodes.n3 = Object.fromEntries(Object.entries(n).reverse()) as typeof n;
    }, {}],
    ['resizing a node', (d) => { d.nodes.n2.w = 200; }, { nodes: { ...none, changed: ['n2'] } }],
    ['another type under the same id', (d) => { d.nodes.n5.type = 'queue'; }, { nodes: { ...none, changed: ['n5'] } }],
    ['a contract value', (d) => { d.nodes.n3.contract!.replicas.value = 4; }, { nodes: { ...none, changed: ['n3'] } }],
    ['relabelling a box and retexting a note', (d) => { d.boxes!.b1.label = 'Zone'; d.texts!.t1.text = 'new'; },
      { boxes: { ...none, changed: ['b1'] }, texts: { ...none, changed: ['t1'] } }],
    ['an edge style', (d) => { d.edges.e2.style = 'dashed'; }, { edges: { ...none, changed: ['e2'] } }],
    ['adding and removing', (d) => {
      d.nodes.n9 = { type: 'server', x: 0, y: 0, label: 'new' };
      delete d.nodes.n6;
      delete d.edges.e5;
      delete d.edges.e6;
      delete d.texts;
    }, {
      nodes: { ...none, added: ['n9'], removed: ['n6'] },
      edges: { ...none, removed: ['e5', 'e6'] },
      texts: { ...none, removed: ['t1'] },
    }],
    ['ids named like Object members', (d) => {
      put(d.nodes, 'constructor', { type: 'server', x: 0, y: 0, label: 'c' });
      put(d.edges, 'toString', { from: 'n1', to: 'n2', fromSide: 'top', toSide: 'top' });
    }, { nodes: { ...none, added: ['constructor'] }, edges: { ...none, added: ['toString'] } }],
  ])('%s', (_name, change, expected) => {
    const base = withLayout(sampleCheckout());
    const current = structuredClone(base);
    change(current);
    const diff = diffDocuments(base, current);
    const want = { nodes: none, edges: none, boxes: none, texts: none, ...expected };
    expect(diff).toEqual({ ...want, identical: Object.keys(expected).length === 0 });
  });

  it('is identical for a document and itself, and swapping the arguments swaps added and removed', () => {
    const base = withLayout(sampleCheckout());
    expect(diffDocuments(base, base).identical).toBe(true);
    const current = structuredClone(base);
    put(current.nodes, 'constructor', { type: 'server', x: 0, y: 0, label: 'c' });
    delete current.nodes.n1;
    current.nodes.n2.label = 'LB';
    const forward = diffDocuments(base, current);
    const backward = diffDocuments(current, base);
    expect(forward.nodes).toEqual({ added: ['constructor'], removed: ['n1'], changed: ['n2'] });
    expect(backward.nodes).toEqual({ added: ['n1'], removed: ['constructor'], changed: ['n2'] });
  });

  it('treats absent and empty box and note maps alike', () => {
    const a = sampleCheckout();
    const b = { ...sampleCheckout(), texts: {}, boxes: {} };
    expect(diffDocuments(a, b).identical).toBe(true);
  });
});

/** Adds an own member even where TypeScript sees an Object method under the name. */
function put<T>(map: Record<string, T>, id: string, value: T) {
  Object.defineProperty(map, id, { value, enumerable: true, writable: true, configurable: true });
}

function withLayout(doc: Document): Document {
  doc.boxes = { b1: { x: 0, y: 0, w: 300, h: 200, label: 'Core' } };
  doc.texts = { t1: { x: 10, y: 10, text: 'note' } };
  return doc;
}
