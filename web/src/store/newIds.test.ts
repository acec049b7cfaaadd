import { afterEach, describe, expect, it, vi } from 'vitest';

// The random words the id source draws next: each test loads the store afresh, so its first block of
// words starts with these.
function scriptWords(words: number[]) {
  vi.resetModules();
  return vi.spyOn(crypto, 'getRandomValues').mockImplementation(<T extends ArrayBufferView | null>(a: T): T => {
    const out = a as unknown as Uint32Array;
    for (let i = 0; i < out.length; i++) out[i] = 0x10000000 + Math.floor(Math.random() * 0xe0000000);
    out.set(words.slice(0, out.length));
    words = words.slice(out.length);
    return a;
  });
}

afterEach(() => vi.restoreAllMocks());

const TAKEN = 0xa0a0a0a0;
const FREE = 0xb1b1b1b1;

async function storeWith() {
  const { useDoc } = await import('./useDoc');
  const { makeDoc, node, edge } = await import('./testDoc');
  useDoc.setState({
    doc: {
      ...makeDoc({ nodes: { a0a0a0a0: node(0, 0), c2c2c2c2: node(300, 0) }, edges: { d3d3d3d3: edge('a0a0a0a0', 'c2c2c2c2') } }),
      mind: { e4e4e4e4: { text: 'Central topic', parent: null, order: 0 } },
    },
    selection: null,
    multi: null,
    past: [],
    future: [],
  });
  return useDoc;
}

describe('new element ids', () => {
  // Each action's first draw repeats a record's id (a node's, whatever the collection it adds to).
  it.each([
    ['addNode', (s: any) => s.addNode('server', 'New', 500, 500), 'nodes'],
    ['duplicateNode', (s: any) => s.duplicateNode('c2c2c2c2'), 'nodes'],
    ['addText', (s: any) => s.addText(10, 10), 'texts'],
    ['addBox', (s: any) => s.addBox(10, 10), 'boxes'],
    ['addEdge', (s: any) => s.addEdge('c2c2c2c2', 'right', 'a0a0a0a0', 'left'), 'edges'],
    ['addFlow', (s: any) => s.addFlow({ name: 'Pay', steps: [] }), 'flows'],
    ['addDecision', (s: any) => s.addDecision('node', 'a0a0a0a0', { text: 'Why' }), 'decisions'],
    ['addMindNode', (s: any) => s.addMindNode('e4e4e4e4'), 'mind'],
  ])('%s never reuses an id the document holds', async (_name, act, key) => {
    scriptWords([TAKEN, 0xe4e4e4e4, 0xd3d3d3d3, FREE]);
    const useDoc = await storeWith();
    const before = useDoc.getState().doc;
    act(useDoc.getState());
    const after = useDoc.getState().doc as any;
    expect(after.nodes.a0a0a0a0).toBe(before.nodes.a0a0a0a0);
    expect(after.edges.d3d3d3d3).toBe(before.edges.d3d3d3d3);
    expect(after.mind.e4e4e4e4).toBe((before as any).mind.e4e4e4e4);
    expect(Object.keys(after[key])).toContain('b1b1b1b1');
  });

  it('a paste takes no id of the document nor one it gave another pasted record', async () => {
    scriptWords([TAKEN, FREE, FREE, 0xc2c2c2c2, 0xf5f5f5f5, 0xb1b1b1b1, 0x9a9a9a9a]);
    const useDoc = await storeWith();
    const s = useDoc.getState();
    s.setMulti({ nodes: ['a0a0a0a0', 'c2c2c2c2'], edges: ['d3d3d3d3'], texts: [], boxes: [] });
    const before = useDoc.getState().doc;
    s.pasteClipboard(s.buildClipboard()!);
    const after = useDoc.getState().doc;
    expect(Object.keys(after.nodes).sort()).toEqual(['a0a0a0a0', 'b1b1b1b1', 'c2c2c2c2', 'f5f5f5f5']);
    expect(Object.keys(after.edges).sort()).toEqual(['9a9a9a9a', 'd3d3d3d3']);
    expect(after.nodes.a0a0a0a0).toBe(before.nodes.a0a0a0a0);
    expect(after.nodes.c2c2c2c2).toBe(before.nodes.c2c2c2c2);
  });
});
