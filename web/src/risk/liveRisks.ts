import type { Document } from '@vantrel/document';
import { plainDecimal } from '../verify';
import type { LabStatsMap } from './labStats';
import { sortBySeverity, type RiskFinding, type Severity } from './riskTypes';

const SATURATED_ABOVE = 0.9;
const HOT_ABOVE = 0.7;
const QUEUE_NEAR_FULL = 0.8;

const num = plainDecimal;

/** Findings from a lab run's statistics, critical ones first; entries for unknown nodes are skipped. */
export function liveRisks(doc: Document, stats: LabStatsMap): RiskFinding[] {
  const budget = doc.budgets?.sloP95Ms;
  const findings: RiskFinding[] = [];
  for (const s of stats.values()) {
    if (!Object.hasOwn(doc.nodes, s.node)) continue;
    const add = (rule: string, severity: Severity, title: string, detail: string) =>
      findings.push({ id: `${rule}:${s.node}`, severity, target: s.node, source: 'live', title, detail });
    const label = s.label;
    if (s.up === false) {
      add(
        'live-down',
        'critical',
        'Down — refusing traffic',
        `${label} is killed; ${num(s.down)} arrivals rejected so far. Everything depending on it is failing.`,
      );
      continue;
    }
    const u = s.slots > 0 ? s.inflight / s.slots : 0;
    const percent = num(Math.round(u * 100));
    if (u > SATURATED_ABOVE) {
      add(
        'live-sat',
        'critical',
        'Saturating now',
        `${label} at ${percent}% of ${num(s.slots)} slots — queueing begins, latency is climbing.`,
      );
    } else if (u > HOT_ABOVE) {
      add('live-hot', 'warning', 'Running hot', `${label} at ${percent}% slot utilization — little headroom left.`);
    }
    if (s.queueMax > 0 && s.queued >= QUEUE_NEAR_FULL * s.queueMax) {
      add(
        'live-q',
        'warning',
        'Queue near capacity',
        `${label}: ${num(s.queued)}/${num(s.queueMax)} queued — sheds start when it fills.`,
      );
    }
    const failed = s.shed + s.down + s.downstreamFail;
    if (failed > 0 && s.role !== 'generator') {
      add(
        'live-fail',
        'warning',
        'Failures observed',
        `${label}: ${num(failed)} failed request${failed === 1 ? '' : 's'} this run (shed ${num(s.shed)} · rejected ${num(s.down)} · downstream ${num(s.downstreamFail)}).`,
      );
    }
    if (budget !== undefined && s.role === 'generator' && s.p95Ms > budget) {
      add(
        'live-slo',
        'critical',
        'SLO breached (measured)',
        `Client p95 is ${num(Math.round(s.p95Ms))} ms against the declared ${num(budget)} ms budget — measured on the live run.`,
      );
    }
  }
  return sortBySeverity(findings);
}
