export { staticRisks } from './staticRisks';
export { liveRisks } from './liveRisks';
export { risksByNode } from './risksByNode';
export { riskList } from './riskList';
export { capacityRps, DEFAULT_CONCURRENCY, DEFAULT_SERVICE_MS } from './capacity';
export { STATEFUL_KINDS, SINGLE_INSTANCE_KINDS, OBSERVABILITY_KINDS, QUEUE_KINDS, isClient } from './nodeKinds';
export { SEVERITY_RANK, type RiskFinding, type NodeRisk, type Severity } from './riskTypes';
export type { LabNodeStats, LabStatsMap } from './labStats';
