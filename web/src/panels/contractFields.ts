import type { Node } from '@vantrel/document';
import { recordOf } from '../store/useDoc';

export interface ContractFieldDef {
  key: string;
  label: string;
  unit?: string;
  min: number;
  max: number;
  /** Shown, and where the slider starts, while the node stores no value. */
  def: number;
}

export const CLIENT_CONTRACT_FIELDS: readonly ContractFieldDef[] = [
  { key: 'baseRps', label: 'baseline traffic', unit: 'rps', min: 1, max: 2000, def: 30 },
];

export const SERVICE_CONTRACT_FIELDS: readonly ContractFieldDef[] = [
  { key: 'serviceTimeMs', label: 'service time p95', unit: 'ms', min: 1, max: 2000, def: 40 },
  { key: 'concurrencyPerReplica', label: 'concurrency / replica', min: 1, max: 512, def: 8 },
  { key: 'replicas', label: 'replicas', min: 1, max: 64, def: 1 },
];

/** The hint under the contract sliders, by the node's number of assumed values. */
export function assumptionHint(assumed: number): string {
  const count = assumed === 0 ? 'your' : String(assumed);
  return `amber = declared assumption. verdicts will be caveated by ${count} assumption${assumed === 1 ? '' : 's'} until measured data replaces them.`;
}

/** The stored contract field of a node, looked up as an own member only. */
export function contractFieldOf(node: Node, key: string) {
  return recordOf(node.contract, key);
}
