// Copilot benchmark: laying out a drafted design and converting it to a document, each on its own, next to
// JSON.parse of the same reply text in the same run. Prints figures and ratios; asserts nothing.
// Usage: npx tsx bench/copilot/run.ts
import type { DesignIr } from '../../web/src/ai/copilot/copilotSchemas';
import { designToDocument, layoutLayers } from '../../web/src/ai/copilot/designLayout';
import { timeMs } from '../support/timing';

const TYPES = ['browser', 'gateway', 'k8s', 'worker', 'database', 'cache', 'queue', 'postgres', 'kafka', 'lambda'];

/** A layered design of `nodes` components and `edges` connections, each edge pointing rightwards; deterministic. */
function generateDesign(nodes: number, edges: number): DesignIr {
  let seed = 7;
  const rand = (n: number) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % n;
  };
  const ir: DesignIr = {
    title: `bench ${nodes}`,
    groups: Array.from({ length: 8 }, (_, g) => ({ id: `g${g}`, label: `Zone ${g}` })),
    nodes: Array.from({ length: nodes }, (_, i) => ({
      id: `n${i}`,
      type: TYPES[i % TYPES.length],
      label: `Component ${i}`,
      ...(i % 3 === 0 && { group: `g${i % 8}` }),
      ...(i % 4 === 0 && { patterns: ['retry', 'timeout'] }),
    })),
    edges: [],
  };
  for (let k = 0; k < edges; k++) {
    const from = rand(nodes - 1);
    const to = from + 1 + rand(Math.min(nodes - from - 1, 12));
    ir.edges.push({ from: `n${from}`, to: `n${to}`, ...(k % 5 === 0 && { kind: 'async' as const }), ...(k % 7 === 0 && { label: 'REST' }) });
  }
  return ir;
}

const fmt = (ms: number) => (ms < 1 ? `${(ms * 1000).toFixed(1)} µs` : `${ms.toFixed(2)} ms`);
const ratio = (a: number, b: number) => `${(a / b).toFixed(2)}×`;
const median = (fn: () => void) => timeMs(fn, 400, 2000).median;

for (const [nodes, edges, goal] of [
  [40, 80, '(goal: layout + conversion ≤ 10× the parse)'],
  [400, 800, ''],
] as const) {
  const ir = generateDesign(nodes, edges);
  // The reply as a model would send it: the design as JSON text.
  const text = JSON.stringify(ir);
  const parse = median(() => JSON.parse(text));
  const layout = median(() => layoutLayers(ir));
  const convert = median(() => designToDocument(ir, 'benchmark'));
  console.log(
    `design ${nodes} nodes, ${edges} edges (${(text.length / 1024).toFixed(1)} KiB reply): JSON.parse ${fmt(parse)} | ` +
      `layoutLayers ${fmt(layout)} (${ratio(layout, parse)}) | designToDocument ${fmt(convert)} (${ratio(convert, parse)}; includes its layout and icon search) ` +
      `| layout + conversion ${ratio(layout + convert, parse)} ${goal}`,
  );
}
