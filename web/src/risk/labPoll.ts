// One poll of the lab statistics turned into the lab state: per-node rates, the client sample and
// the capped history. Pure: the caller passes the clock reading and keeps the memory between polls.
import { z } from 'zod';
import type { LabNodeStats, LabSample, LabState } from '../store/useUi';

export const HISTORY_MAX = 90;

const count = z.number().finite();
const LabNodeStatsSchema = z.object({
  node: z.string(),
  label: z.string(),
  role: z.string(),
  up: z.boolean(),
  ok: count,
  shed: count,
  down: count,
  downstreamFail: count,
  p95Ms: count,
  ownP95Ms: count,
  slots: count,
  inflight: count,
  queued: count,
  queueMax: count,
});

/** The body of "/stats". */
export const LabStatsReplySchema = z.object({
  running: z.boolean(),
  elapsedSec: count,
  nodes: z.array(LabNodeStatsSchema),
});
export type LabStatsReply = z.infer<typeof LabStatsReplySchema>;

/** What a poll remembers for the next one; forgotten whenever polling stops or restarts. */
export interface PollMemory {
  prevTotals: { at: number; totals: Map<string, number> } | null;
  prevClientTotals: { ok: number; fail: number } | null;
}

export const NO_POLL_MEMORY: PollMemory = { prevTotals: null, prevClientTotals: null };

/** Client totals over the generators: requests answered, and requests failed for any reason. */
export function clientTotals(stats: Iterable<LabNodeStats>): { ok: number; fail: number } {
  let ok = 0;
  let fail = 0;
  for (const s of stats) {
    if (s.role !== 'generator') continue;
    ok += s.ok;
    fail += s.shed + s.down + s.downstreamFail;
  }
  return { ok, fail };
}

/**
 * The lab state after one "/stats" reply: the statistics in reply order, the rates (each node's
 * handled requests per second, a half-and-half blend of the last rate and the momentary one; 0 at
 * once for a node that is down; none on the first poll), and the history with one more sample.
 */
export function applyStatsReply(
  lab: LabState,
  reply: LabStatsReply,
  memory: PollMemory,
  now: number,
): { patch: Partial<LabState>; memory: PollMemory } {
  const stats = new Map<string, LabNodeStats>();
  const totals = new Map<string, number>();
  for (const s of reply.nodes) {
    stats.set(s.node, s);
    totals.set(s.node, s.ok + s.downstreamFail);
  }

  const rates = new Map<string, number>();
  const prev = memory.prevTotals;
  if (prev) {
    const dt = (now - prev.at) / 1000;
    for (const s of reply.nodes) {
      const current = lab.rates.get(s.node);
      if (!s.up) rates.set(s.node, 0);
      else if (dt <= 0) {
        if (current !== undefined) rates.set(s.node, current);
      } else {
        // Totals fall when the agent began a new run: that is no negative traffic.
        const g = Math.max(0, (totals.get(s.node)! - (prev.totals.get(s.node) ?? 0)) / dt);
        rates.set(s.node, 0.5 * (current ?? g) + 0.5 * g);
      }
    }
  }

  const client = clientTotals(reply.nodes);
  let p95 = 0;
  for (const s of reply.nodes) if (s.role === 'generator') p95 = Math.max(p95, s.p95Ms);
  const before = memory.prevClientTotals;
  const sample: LabSample = {
    t: reply.elapsedSec,
    okRate: before ? Math.max(0, client.ok - before.ok) : 0,
    failRate: before ? Math.max(0, client.fail - before.fail) : 0,
    p95,
  };
  const history = [...lab.history, sample];
  if (history.length > HISTORY_MAX) history.splice(0, history.length - HISTORY_MAX);

  return {
    patch: { connected: true, running: reply.running, elapsedSec: reply.elapsedSec, stats, rates, history },
    memory: { prevTotals: { at: now, totals }, prevClientTotals: client },
  };
}
