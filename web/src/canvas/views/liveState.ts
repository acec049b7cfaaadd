/** What a node shows of a lab run and of its risk findings: pure maths over one node's statistics. */
import type { LabNodeStats } from '../../risk';

export type Severity = 'critical' | 'warning';

export interface RiskMark {
  severity: Severity;
  count: number;
}

export interface LiveState {
  /** Shed, down and downstream failures together. */
  problems: number;
  /** In-flight share of the slots, 0 .. 1 (0 without slots). */
  utilisation: number;
  /** " node-live-down", " node-live-warn" or " node-live-ok". */
  liveClass: string;
  /** The live findings the risk pill adds: down, busy above 70 %, failing (not for a generator). */
  count: number;
  severity: Severity | undefined;
}

export function liveState(stats: LabNodeStats): LiveState {
  const problems = stats.shed + stats.down + stats.downstreamFail;
  const utilisation = stats.slots > 0 ? Math.min(1, stats.inflight / stats.slots) : 0;
  const liveClass = !stats.up ? ' node-live-down' : problems > 0 ? ' node-live-warn' : ' node-live-ok';
  const count = (stats.up ? 0 : 1) + (utilisation > 0.7 ? 1 : 0) + (problems > 0 && stats.role !== 'generator' ? 1 : 0);
  const severity = !stats.up || utilisation > 0.9 ? 'critical' : count > 0 ? 'warning' : undefined;
  return { problems, utilisation, liveClass, count, severity };
}

/** The risk pill: static and live counts added, the worse severity of the two. */
export function riskPill(risk: RiskMark | undefined, live: LiveState | undefined): { count: number; severity: Severity | undefined } {
  const count = (risk?.count ?? 0) + (live?.count ?? 0);
  const either = (s: Severity) => live?.severity === s || risk?.severity === s;
  return { count, severity: either('critical') ? 'critical' : either('warning') ? 'warning' : undefined };
}
