// A generated architecture of n nodes laid out on a grid, with about 1.5 edges per node, a note
// per 20 nodes, a box per 50 and a flow per 100, using the optional fields a real design carries.
import { type Document, EffectKind, newElementId } from '@vantrel/document';

export function generateDocument(n: number, seed = 1): Document {
  let s = seed;
  const rand = () => ((s = (s * 1103515245 + 12345) % 2147483648) / 2147483648);
  // Ids are 32 random bits: among 100,000 a repeat is likely, and would leave a node or edge fewer.
  const taken = new Set<string>();
  const freshId = (): string => {
    for (;;) {
      const id = newElementId();
      if (taken.has(id)) continue;
      taken.add(id);
      return id;
    }
  };
  const ids = Array.from({ length: n }, freshId);
  const doc: Document = {
    docVersion: 1,
    id: `bench-${n}`,
    name: `generated ${n}`,
    purpose: 'Benchmark document',
    nodes: {},
    edges: {},
    texts: {},
    boxes: {},
    flows: {},
    meta: { createdAt: '2026-01-01T00:00:00.000Z', modifiedAt: '2026-01-01T00:00:00.000Z' },
  };
  ids.forEach((id, i) => {
    doc.nodes[id] = {
      type: ['server', 'database', 'queue', 'cache', 'k8s'][i % 5],
      x: (i % 100) * 200,
      y: Math.floor(i / 100) * 160,
      label: `Service ${i}`,
      ...(i % 3 === 0 ? { notes: `Handles part ${i} of the traffic.`, runtime: 'Go' } : {}),
      ...(i % 4 === 0 ? { contract: { replicas: { value: 1 + (i % 5), prov: 'assumed' as const } } } : {}),
    };
  });
  for (let i = 0; i < Math.round(n * 1.5); i++) {
    const from = ids[Math.floor(rand() * n)];
    const to = ids[Math.floor(rand() * n)];
    doc.edges[freshId()] = {
      from,
      to,
      fromSide: 'right',
      toSide: 'left',
      ...(i % 5 === 0 ? { label: 'calls', points: [{ x: rand() * 1000, y: rand() * 1000 }] } : {}),
    };
  }
  for (let i = 0; i < n / 20; i++) doc.texts![freshId()] = { x: i * 10, y: -100, text: `Note ${i}` };
  for (let i = 0; i < n / 50; i++) doc.boxes![freshId()] = { x: i * 400, y: -400, w: 380, h: 300, label: `Zone ${i}` };
  for (let i = 0; i < n / 100; i++) {
    doc.flows![freshId()] = {
      name: `Flow ${i}`,
      steps: ids.slice(i * 10, i * 10 + 4).map((node, k) => ({
        node,
        effects: [{ kind: EffectKind.options[k % 10], target: `t${k}` }],
        ...(k === 1 ? { delivery: 'atLeastOnce' as const, retries: 2 } : {}),
      })),
      guarantees: { exactlyOnce: true },
    };
  }
  return doc;
}
