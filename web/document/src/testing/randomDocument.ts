// Seeded generator of valid documents with awkward content (index-like and prototype-named ids,
// control characters, lone surrogates, extreme numbers), for property tests of the file format.
import { EffectKind, ObjColor, Side } from '../enums';
import type { Box, Document, Edge, Flow, FlowStep, MindNode, Node, Text } from '../schemas';

export type Rng = () => number;

/** mulberry32: small, fast and good enough to drive tests reproducibly. */
export function seededRng(seed: number): Rng {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const KEYS = [
  '0', '7', '9', '10', '12', '4294967294', '4294967295', '09', '012', '12a', '9a', '12345678901',
  'a', 'B', 'n1', 'e1', '__proto__', 'constructor', 'toString', 'hasOwnProperty', 'valueOf', '', ' ', 'ü', '日本', '😀',
];
const PIECES = [
  'a', 'Z', ' ', 'Java \u00b7 Spring', '"', '\\', '/', '\n', '\t', '\u0000', '\u001f', '\u007f', '\u2028',
  '\ud800', '\udfff', '😀', 'é', '<b>', '{}', 'null',
];
const NUMBERS = [0, -0, 1, -1, 0.1, 0.5, 60000, 1e21, -1e21, 1e-7, 123.456, 5e-324, 1.7976931348623157e308, 2 ** 53];

export function randomDocument(rng: Rng): Document {
  const int = (lo: number, hi: number) => lo + Math.floor(rng() * (hi - lo + 1));
  const pick = <T>(list: readonly T[]): T => list[int(0, list.length - 1)];
  const maybe = (p = 0.4) => rng() < p;
  const str = () => Array.from({ length: int(0, 4) }, () => pick(PIECES)).join('');
  const num = () => (maybe(0.5) ? pick(NUMBERS) : (rng() - 0.5) * 10 ** int(0, 8));
  const within = (lo: number, hi: number) => (maybe(0.2) ? pick([lo, hi]) : lo + rng() * (hi - lo));
  const key = () => (maybe(0.5) ? pick(KEYS) : Math.floor(rng() * 2 ** 32).toString(16).padStart(8, '0'));
  const opt = <T>(make: () => T, p?: number): T | undefined => (maybe(p) ? make() : undefined);
  const list = <T>(max: number, make: () => T) => Array.from({ length: int(0, max) }, make);
  const map = <T>(max: number, make: () => T) => Object.fromEntries(Array.from({ length: int(0, max) }, () => [key(), make()]));
  const point = () => ({ x: num(), y: num() });
  const effect = () => ({ kind: pick(EffectKind.options), target: str() + 'x' });
  // Optional keys are left out rather than stored as undefined, as the reader returns them.
  const compact = <T extends object>(record: T): T =>
    Object.fromEntries(Object.entries(record).filter(([, v]) => v !== undefined)) as T;

  const node = (): Node =>
    compact({
      type: 'server' + str(), x: num(), y: num(), label: str(),
      w: opt(() => within(40, 4000)), h: opt(() => within(32, 4000)),
      contract: opt(() => map(3, () => compact({ value: num(), prov: pick(['preset', 'assumed', 'measured', 'config'] as const), source: opt(str) }))),
      notes: opt(str), instType: opt(str), runtime: opt(str), color: opt(() => pick(ObjColor.options)),
      style: opt(() => pick(['solid', 'dashed'] as const)), opacity: opt(() => within(0.2, 1)), owner: opt(str),
      links: opt(() => compact({ repo: opt(str), dashboard: opt(str), runbook: opt(str), docs: opt(str) })),
      patterns: opt(() => list(8, str)),
    });
  const edge = (): Edge =>
    compact({
      from: key() || 'n', to: key() || 'n', fromSide: pick(Side.options), toSide: pick(Side.options),
      fromPos: opt(() => within(0, 1)), toPos: opt(() => within(0, 1)), label: opt(str), labelOffset: opt(point),
      labelWeight: opt(() => pick(['normal', 'bold'] as const)), animated: opt(() => maybe(0.5)),
      flowSpeed: opt(() => pick(['slow', 'mid', 'fast'] as const)), dir: opt(() => pick(['both', 'none'] as const)),
      curve: opt(() => pick(['orthogonal', 'curved', 'straight'] as const)), via: opt(point),
      points: opt(() => list(12, point)), notes: opt(str), patterns: opt(() => list(8, str)),
    });
  const text = (): Text =>
    compact({ x: num(), y: num(), text: str(), size: opt(() => within(1, 96)), font: opt(() => pick(['sans', 'mono'] as const)) });
  const box = (): Box =>
    compact({
      x: num(), y: num(), w: within(1, 5000), h: within(1, 5000), label: opt(str), opacity: opt(() => within(0, 0.5)),
      collapsed: opt(() => maybe(0.5)), members: opt(() => list(4, key)), notes: opt(str),
    });
  const step = (): FlowStep =>
    compact({
      node: key() || 'n', effects: list(3, effect), delivery: opt(() => pick(['sync', 'atLeastOnce'] as const)),
      ack: opt(() => pick(['before', 'after'] as const)), idempotent: opt(() => maybe(0.5)), retries: opt(() => int(0, 5)),
      compensation: opt(() => list(2, effect)),
    });
  const flow = (): Flow =>
    compact({
      name: str() + 'f', steps: list(4, step), saga: opt(() => maybe(0.5)),
      guarantees: opt(() => compact({
        noDoubleCharge: opt(() => maybe(0.5)), exactlyOnce: opt(() => maybe(0.5)),
        eventualDelivery: opt(() => ({ expect: effect(), withinMs: within(1, 1e6) })),
      })),
    });
  const topic = (): MindNode =>
    compact({ text: str(), parent: maybe(0.2) ? null : key(), order: num(), side: opt(() => pick(['left', 'right'] as const)), x: opt(num), state: opt(() => pick(['chosen', 'rejected'] as const)) });

  return compact({
    docVersion: 1 as const,
    id: key() || 'doc',
    name: str(),
    kind: opt(() => pick(['architecture', 'mindmap'] as const)),
    mind: opt(() => map(5, topic)),
    purpose: opt(str),
    nodes: map(8, node),
    edges: map(8, edge),
    texts: opt(() => map(3, text)),
    boxes: opt(() => map(3, box)),
    decisions: opt(() => map(3, () => compact({ target: key() || 't', kind: pick(['node', 'edge', 'box'] as const), text: str() + 'd', author: opt(str), date: str() }))),
    flows: opt(() => map(3, flow)),
    budgets: opt(() => compact({ sloP95Ms: opt(() => within(1, 1e4)), availabilityPct: opt(() => within(0, 100)) })),
    scenarioRef: opt(str),
    meta: { createdAt: str(), modifiedAt: str() },
  });
}
