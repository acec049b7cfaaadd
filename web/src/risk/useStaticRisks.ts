import { useEffect, useSyncExternalStore } from 'react';
import type { Document } from '@vantrel/document';
import { iconsVersion, subscribeIcons } from '../catalog';
import { editedIds } from '../store/useDoc';
import { knownStaticRisks, staticRisks, staticRisksInSteps } from './staticRisks';
import type { RiskFinding } from './riskTypes';

// The rules walk the whole diagram (hundreds of ms at 100,000 nodes), so an edit of a document's graph
// (a delete, a paste) is drawn with the findings the document had, and the new ones follow from tasks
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

/** Script time a task of a run in steps takes before it lets a frame or an input in. */
const SLICE_MS = 12;

/**
 * Runs the rules on the newest due document from a task after the next frame, in tasks of a few ms
 * (a large diagram's run is hundreds of ms), and tells the views; a newer due document starts again.
 */
function checkAfterFrame(doc: Document): void {
  const waiting = due !== null;
  due = doc;
  if (waiting) return;
  let running: { doc: Document; steps: Generator<void, readonly RiskFinding[]> } | null = null;
  const slice = () => {
    if (running?.doc !== due) running = { doc: due!, steps: staticRisksInSteps(due!) };
    const { doc: checked, steps } = running;
    const end = performance.now() + SLICE_MS;
    let r = steps.next();
    while (!r.done) {
      if (performance.now() >= end) {
        setTimeout(slice, 0);
        return;
      }
      r = steps.next();
    }
    due = null;
    shown = { nodes: checked.nodes, edges: checked.edges, catalogue: iconsVersion(), findings: r.value };
    version++;
    for (const l of listeners) l();
  };
  requestAnimationFrame(() => setTimeout(slice, 0));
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
