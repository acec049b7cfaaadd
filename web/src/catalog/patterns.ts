import { HISTORY_GLYPH } from './builtinGlyphs';
import { circle, ellipse, path, rect } from './outlineShapes';

/** A resilience pattern that edges or nodes can carry; `svg` is outline art on a 24 × 24 box. */
export interface PatternDef {
  key: string;
  label: string;
  svg: string;
  hint: string;
}

/** A node or edge holds at most this many pattern keys; the document schema refuses more. */
export const MAX_PATTERNS = 8;

const def = (key: string, label: string, svg: string, hint: string): PatternDef => ({ key, label, svg, hint });
const dim = (opacity: string) => ({ opacity });

// Chip glyphs are drawn at 14 px with a heavier stroke, so they use fewer, larger shapes than icons.
export const EDGE_PATTERNS: readonly PatternDef[] = [
  def('retry', 'Retry', path('M20 12a8 8 0 1 1-2.3-5.6') + path('M20 4v4.5h-4.5'), 'failed calls are re-attempted (mind idempotency!)'),
  def('timeout', 'Timeout', circle(12, 12, 8.5) + path('M12 7.5V12l3 2'), 'caller gives up after a deadline'),
  def(
    'circuit-breaker',
    'Circuit breaker',
    path('M2.5 17H7M17 17h4.5') + circle(8.5, 17, 1.5) + circle(15.5, 17, 1.5) + path('M9.7 16L18 8.5'),
    'trips open after repeated failures — fail fast, recover probe',
  ),
  def('fallback', 'Fallback', path('M3 6h10a5.5 5.5 0 0 1 0 11H6') + path('M9.5 13.5L6 17l3.5 3.5'), 'degraded default response when the call fails'),
  def('rate-limit', 'Rate limit', path('M3.5 18a8.5 8.5 0 1 1 17 0') + path('M12 18l4.5-5.5'), 'caps requests per second on this call'),
  def(
    'bulkhead',
    'Bulkhead',
    rect(2.5, 5, 19, 14, 2.5) + path('M9 5v14M15 5v14'),
    "isolated resource pools — one tenant's failure can't drown the rest",
  ),
  def(
    'idempotent',
    'Idempotent',
    rect(3, 3, 12, 12, 2.5, dim('0.55')) + rect(9, 9, 12, 12, 2.5),
    'same request twice = same result — safe under retries',
  ),
  def('dedup', 'Deduplicate', path('M3 6h5l4.5 6H21M3 18h5l4.5-6') + path('M17.5 8.5L21 12l-3.5 3.5'), 'duplicate deliveries are detected and dropped'),
  def(
    'batch',
    'Batched',
    path('M3 13.5V5a2 2 0 0 1 2-2h8.5') + path('M6.5 17V8.5a2 2 0 0 1 2-2H17') + rect(10, 10, 11, 11, 2),
    'requests are grouped and sent together',
  ),
  def('backpressure', 'Backpressure', path('M21 3v18') + path('M17 12H3.5') + path('M8 7.5L3.5 12 8 16.5'), 'consumer signals the producer to slow down'),
  def(
    'hedged',
    'Hedged requests',
    path('M3 7.5h15M14.5 4l3.5 3.5-3.5 3.5') + path('M3 16.5h15M14.5 13l3.5 3.5-3.5 3.5', dim('0.55')),
    'duplicate request to a second replica; first answer wins',
  ),
  def(
    'ordered',
    'Ordered (FIFO)',
    path('M4 3.5v16M1.5 17l2.5 2.5L6.5 17') + rect(9, 3, 12, 4.5, 1.5) + rect(9, 9.75, 12, 4.5, 1.5) + rect(9, 16.5, 12, 4.5, 1.5),
    'delivery order is guaranteed',
  ),
  def(
    'encrypted',
    'Encrypted (mTLS)',
    rect(4.5, 10.5, 15, 11, 2.5) + path('M8 10.5V7a4 4 0 0 1 8 0v3.5') + path('M12 15v2.5'),
    'traffic is encrypted in transit',
  ),
  def(
    'authenticated',
    'Authenticated',
    circle(9, 7.5, 4) + path('M2.5 21a6.5 6.5 0 0 1 13 0') + path('M16 12l2 2 4-4.5'),
    'calls carry verified identity (tokens, signatures)',
  ),
  def(
    'compressed',
    'Compressed',
    path('M12 2.5v6M8.5 5.5l3.5 3 3.5-3') + path('M12 21.5v-6M8.5 18.5l3.5-3 3.5 3') + path('M3.5 12h17', dim('0.55')),
    'payloads are compressed on the wire',
  ),
  def(
    'load-shed',
    'Load shedding',
    path('M3 4h14l-5.5 7v6.5l-3 2V11z') + path('M17 14.5l4.5 4.5M21.5 14.5L17 19'),
    'excess traffic is dropped early instead of queueing forever',
  ),
  def('cache-aside', 'Cached response', circle(12, 12, 9) + path('M13 6l-4.5 6.5h4l-1 5.5 4.5-6.5h-4z'), 'responses are served from cache when fresh'),
];

export const NODE_PATTERNS: readonly PatternDef[] = [
  def('autoscale', 'Autoscaling', path('M14.5 3H21v6.5M21 3l-7 7') + path('M9.5 21H3v-6.5M3 21l7-7'), 'instance count follows load'),
  def(
    'replicated',
    'Replicated (HA)',
    rect(2.5, 7, 5, 10, 1.5) + rect(9.5, 7, 5, 10, 1.5) + rect(16.5, 7, 5, 10, 1.5),
    'multiple identical instances behind the same name',
  ),
  def(
    'sharded',
    'Sharded',
    rect(3, 3, 8, 8, 2) + rect(13, 3, 8, 8, 2) + rect(3, 13, 8, 8, 2) + rect(13, 13, 8, 8, 2, dim('0.55')),
    'data is partitioned across instances by key',
  ),
  def(
    'stateless',
    'Stateless',
    ellipse(12, 6, 7, 2.5) + path('M5 6v12c0 1.4 3.1 2.5 7 2.5s7-1.1 7-2.5V6') + path('M3 21L21 3'),
    'no local state — any instance can serve any request',
  ),
  def(
    'multi-region',
    'Multi-region',
    circle(12, 12, 9) + ellipse(12, 12, 3.8, 9) + path('M3 12h18'),
    'deployed in more than one geographic region',
  ),
  def(
    'leader-elected',
    'Leader election',
    path('M3 18L2 7l5.5 4.5L12 4l4.5 7.5L22 7l-1 11z') + path('M3 21.5h18'),
    'one instance coordinates; others follow (or take over)',
  ),
  def(
    'canary',
    'Canary deploys',
    circle(16, 7.5, 3) +
      path('M13.8 9.6C10 10.5 6.5 14 3 19.5c5 .8 10.5-.2 13-4.5 1-1.7 1.3-3.3 1.2-4.7') +
      path('M18.8 6.8l2.7 1-2.7 1M9.5 19.3l-.5 2.2M13 18.3l.5 2.2') +
      path('M7.5 16c2.2-.3 4.3-1.6 5.5-3.8', dim('0.9')),
    'new versions get a traffic slice before full rollout',
  ),
  def(
    'standby',
    'Warm standby',
    rect(2.5, 5, 8.5, 14, 2) + rect(13, 5, 8.5, 14, 2, dim('0.45')) + path('M6.75 9.5v5'),
    'a passive replica ready to take over on failure',
  ),
  def('backup', 'Backups / PITR', HISTORY_GLYPH, 'state is backed up; point-in-time recovery possible'),
];

const byKey = (list: readonly PatternDef[]): Readonly<Record<string, PatternDef | undefined>> =>
  Object.assign(Object.create(null) as Record<string, PatternDef>, Object.fromEntries(list.map((p) => [p.key, p])));

export const EDGE_PATTERN_BY_KEY = byKey(EDGE_PATTERNS);
export const NODE_PATTERN_BY_KEY = byKey(NODE_PATTERNS);

/**
 * The pattern list after toggling `key`: a present key is removed, an absent one appended unless the
 * list is full. An empty result is `undefined`, so the field is dropped rather than stored empty.
 */
export function togglePattern(patterns: readonly string[] | undefined, key: string): string[] | undefined {
  const list = patterns ?? [];
  const next = list.includes(key)
    ? list.filter((k) => k !== key)
    : list.length >= MAX_PATTERNS
      ? [...list]
      : [...list, key];
  return next.length === 0 ? undefined : next;
}

/** The stored keys that the catalogue knows, in stored order; unknown keys are left out. */
export function knownPatterns(
  keys: readonly string[] | undefined,
  catalogue: Readonly<Record<string, PatternDef | undefined>>,
): PatternDef[] {
  const out: PatternDef[] = [];
  for (const key of keys ?? []) {
    const found = catalogue[key];
    if (found) out.push(found);
  }
  return out;
}

/** A chip's tooltip. */
export function patternTitle(pattern: PatternDef): string {
  return `${pattern.label} — ${pattern.hint}`;
}
