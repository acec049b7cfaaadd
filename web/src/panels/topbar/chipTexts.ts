import { mapKeys, type Document } from '@vantrel/document';
import type { RiskFinding } from '../../risk';

/** Text and colour class of one status chip of the top bar. */
export interface Chip {
  text: string;
  className: string;
}

export function countsChip(doc: Pick<Document, 'nodes' | 'edges'>): Chip {
  const nodes = mapKeys(doc.nodes).length;
  const edges = mapKeys(doc.edges).length;
  return { text: `${nodes} nodes · ${edges} edges`, className: 'chip chip-counts' };
}

/** Amber while any contract value is still an assumption, else green. */
export function assumptionsChip(assumed: number): Chip {
  return { text: `${assumed} asm`, className: `chip chip-asm ${assumed > 0 ? 'chip-amber' : 'chip-green'}` };
}

/** Absent without findings; red when any finding is critical. */
export function riskChip(findings: readonly RiskFinding[]): Chip | null {
  const n = findings.length;
  if (n === 0) return null;
  const critical = findings.some((f) => f.severity === 'critical');
  return { text: `${n} ${n === 1 ? 'risk' : 'risks'}`, className: `chip chip-risk ${critical ? 'chip-red' : 'chip-amber'}` };
}

export function diffChipText(name: string): string {
  return `diffing vs “${name}”`;
}
