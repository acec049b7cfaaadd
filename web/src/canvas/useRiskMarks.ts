import { useRef } from 'react';
import type { Document } from '@vantrel/document';
import { risksByNode, useStaticRisks, type RiskFinding } from '../risk';
import type { RiskMark } from './views/liveState';

type Marks = ReadonlyMap<string, RiskMark>;

/** `next` with each mark equal to one in `prev` replaced by that object, so memoised nodes keep their props. */
export function keepEqualMarks(prev: Marks, next: Map<string, RiskMark>): Marks {
  for (const [id, m] of next) {
    const p = prev.get(id);
    if (p && p.severity === m.severity && p.count === m.count) next.set(id, p);
  }
  return next;
}

/**
 * The static risk marks by node, from the findings the views share: the same list (a drag, a rename,
 * an edit of the graph drawn before its findings follow) keeps the same marks.
 */
export function useRiskMarks(doc: Document): Marks {
  const findings = useStaticRisks(doc);
  const last = useRef<{ findings: readonly RiskFinding[]; marks: Marks } | null>(null);
  const prev = last.current;
  if (prev && prev.findings === findings) return prev.marks;
  const fresh = risksByNode(findings);
  const marks = prev ? keepEqualMarks(prev.marks, fresh) : fresh;
  last.current = { findings, marks };
  return marks;
}
