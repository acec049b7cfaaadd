// The part of the lab client's statistics that the live rules read. The lab client owns the full
// `LabState` and `LabNodeStats`; this narrow read-only view accepts its entries as they are.

/** One node's statistics from the lab agent (counts cumulative since the run began). */
export interface LabNodeStats {
  readonly node: string;
  readonly label: string;
  /** "generator" for a traffic-generating client, "queue" for a queue, anything else otherwise. */
  readonly role: string;
  readonly up: boolean;
  readonly shed: number;
  readonly down: number;
  readonly downstreamFail: number;
  readonly p95Ms: number;
  readonly slots: number;
  readonly inflight: number;
  readonly queued: number;
  readonly queueMax: number;
}

/** Statistics keyed by node id, in the order of the agent's reply (`LabState.stats`). */
export type LabStatsMap = ReadonlyMap<string, LabNodeStats>;
