import { useEffect, useReducer, useRef, useSyncExternalStore } from 'react';
import type { Document } from '@vantrel/document';
import { iconsVersion, subscribeIcons } from '../catalog';
import { risksByNode, staticRisks, type RiskFinding } from '../risk';
import { onlyNodesMoved } from './culling/onlyNodesMoved';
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
 * The static risk marks by node. Findings do not depend on where nodes sit, so the frames of a drag
 * reuse the last marks instead of checking the whole diagram again. They do depend on the catalogue
 * (a pack icon's kind), so a pack that registers or goes recomputes them.
 */
export function useRiskMarks(doc: Document): Marks {
  const catalogue = useSyncExternalStore(subscribeIcons, iconsVersion);
  const last = useRef<{ doc: Document; catalogue: number; findings: readonly RiskFinding[]; marks: Marks } | null>(null);
  // A document whose findings are checked in a task after the frame that draws it.
  const due = useRef<Document | null>(null);
  const [, recheck] = useReducer((n: number) => n + 1, 0);
  useEffect(() => {
    if (!due.current) return;
    const timer = setTimeout(recheck, 0);
    return () => clearTimeout(timer);
  });
  const prev = last.current;
  if (prev && prev.catalogue === catalogue && onlyNodesMoved(prev.doc, doc)) {
    if (prev.doc !== doc) last.current = { ...prev, doc };
    due.current = null;
    return prev.marks;
  }
  // The rules walk the whole diagram: an edit of its graph (a delete, a paste of thousands) is drawn
  // with the marks it had, and they follow a task later, so the edit shows in the next frame. Another
  // document gets its own at once: the last marks are not its own, and the top bar's risk chip checks
  // it in the same task anyway, while marks a task later would draw a large design's far picture twice.
  if (prev && prev.doc !== doc && prev.doc.id === doc.id && due.current !== doc) {
    due.current = doc;
    return prev.marks;
  }
  due.current = null;
  // The findings are the same list while nodes, edges and catalogue are (a rename, a flow, a note).
  const findings = staticRisks(doc);
  if (prev && prev.findings === findings) {
    last.current = { ...prev, doc, catalogue };
    return prev.marks;
  }
  const fresh = risksByNode(findings);
  const marks = prev ? keepEqualMarks(prev.marks, fresh) : fresh;
  last.current = { doc, catalogue, findings, marks };
  return marks;
}
