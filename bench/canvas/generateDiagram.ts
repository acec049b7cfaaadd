/** Deterministic diagrams: n nodes on a grid, 1.5 edges per node, a note per 50 nodes and a box per 100. */
export function generateDiagram(n: number): Record<string, unknown> {
  const nodes: Record<string, unknown> = {};
  const edges: Record<string, unknown> = {};
  const texts: Record<string, unknown> = {};
  const boxes: Record<string, unknown> = {};
  const cols = Math.ceil(Math.sqrt(n));
  const types = ['server', 'database', 'cache', 'queue', 'gateway', 'worker'];
  for (let i = 0; i < n; i++) {
    nodes[`n${i}`] = { type: types[i % types.length], label: `Node ${i}`, x: (i % cols) * 240, y: Math.floor(i / cols) * 180 };
  }
  let e = 0;
  for (let i = 0; i < n; i++) {
    if ((i + 1) % cols !== 0 && i + 1 < n) edges[`e${e++}`] = { from: `n${i}`, to: `n${i + 1}`, fromSide: 'right', toSide: 'left' };
    if (i % 2 === 0 && i + cols < n) edges[`e${e++}`] = { from: `n${i}`, to: `n${i + cols}`, fromSide: 'bottom', toSide: 'top', label: 'calls' };
    if (e >= n * 1.5) break;
  }
  for (let i = 0; i < n; i += 50) texts[`t${i}`] = { x: (i % cols) * 240, y: Math.floor(i / cols) * 180 - 20, text: `note ${i}` };
  for (let i = 0; i < n; i += 100) boxes[`b${i}`] = { x: (i % cols) * 240 - 20, y: Math.floor(i / cols) * 180 - 40, w: 460, h: 320, label: 'zone' };
  const now = '2026-01-01T00:00:00.000Z';
  return { docVersion: 1, id: `bench-${n}`, name: 'bench', nodes, edges, texts, boxes, meta: { createdAt: now, modifiedAt: now } };
}
