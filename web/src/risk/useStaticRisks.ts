import { useEffect, useSyncExternalStore } from 'react';
import type { Document } from '@vantrel/document';
import { iconsVersion, subscribeIcons } from '../catalog';
import { editedIds } from '../store/useDoc';
import { knownStaticRisks, staticRisks } from './staticRisks';
import type { RiskFinding } from './riskTypes';

// The rules walk the whole diagram (hundreds of ms at 100,000 nodes), so an edit of a document's graph
// (a delete, a paste) is drawn with the findings the document had, and the new ones follow in a task
// after that frame: one run for every view that shows them.
type Shown = { nodes: object; edges: object; catalogue: number; findings: readonly RiskFinding[] };
let shown: Shown | null = null;
/** The newest document whose findings wait for that task. */
let due: Document | null = null;
let version = 0;
const listeners = new Set<() => void>();

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

const settledVersion = () => version;

/** Runs the rules on the newest due document in a task after the next frame, and tells the views. */
function checkAfterFrame(doc: Document): void {
  const waiting = due !== null;
  due = doc;
  if (waiting) return;
  requestAnimationFrame(() =>
    setTimeout(() => {
      const next = due!;
      due = null;
      shown = { nodes: next.nodes, edges: next.edges, catalogue: iconsVersion(), findings: staticRisks(next) };
      version++;
      for (const l of listeners) l();
    }, 0),
  );
}

/** Whether the store's edits made the document's maps from the shown ones (not another document's). */
const editOfShown = (s: Shown, doc: Document) => editedIds(s.nodes, doc.nodes) !== null && editedIds(s.edges, doc.edges) !== null;

/**
 * The document's static findings: at once when known (nodes and edges unchanged, or nodes only
 * moved), for another document, or after a change of the catalogue; after the store's edit of the
 * shown graph, the findings shown until the rules have run in a task after the frame that draws it.
 */
export function useStaticRisks(doc: Document): readonly RiskFinding[] {
  useSyncExternalStore(subscribe, settledVersion);
  const catalogue = useSyncExternalStore(subscribeIcons, iconsVersion);
  const known = knownStaticRisks(doc);
  // A pack that registers or goes is rare and changes what every view shows: checked at once.
  const stale = known === undefined && shown !== null && shown.catalogue === catalogue && editOfShown(shown, doc);
  useEffect(() => {
    if (stale) checkAfterFrame(doc);
  }, [stale, doc]);
  if (stale) return shown!.findings;
  const findings = known ?? staticRisks(doc);
  shown = { nodes: doc.nodes, edges: doc.edges, catalogue, findings };
  return findings;
}
