// Verification benchmark: verifyDocument on generated documents, against a bare loop over as many
// priority-queue operations as the simulations process. Prints figures; asserts nothing.
import type { Document } from '@vantrel/document';
import { EventQueue, type Queued } from '../../web/src/verify/eventQueue';
import { buildFlowModel } from '../../web/src/verify/flowModel';
import { enumerateScenarios, faultsFor } from '../../web/src/verify/scenarios';
import { simulateCounted } from '../../web/src/verify/simulate';
import { verifyDocument } from '../../web/src/verify/verifyDocument';
import { timeMs } from '../support/timing';
import { generateDoc } from './generateDocs';

/** Events processed by one verification of the document (the same runs verifyDocument makes). */
function countEvents(doc: Document): number {
  let events = 0;
  for (const flow of Object.values(doc.flows ?? {})) {
    if (flow.steps.length === 0) continue;
    for (const scenario of enumerateScenarios(flow)) {
      events += simulateCounted(buildFlowModel(doc, flow), faultsFor(flow, scenario.fault)).events;
    }
  }
  return events;
}

/** The baseline: n pushes and n pops on the simulator's heap, with a shallow queue like a run's. */
function queueLoop(n: number): void {
  const queue = new EventQueue<Queued>();
  let t = 0;
  for (let i = 0; i < n; i++) {
    queue.push({ t: t + (i % 7) * 5, seq: 0 });
    if (queue.size > 4) t = (queue.pop() as Queued).t;
  }
  while (queue.size > 0) queue.pop();
}

const fmt = (n: number, digits = 0) => n.toLocaleString('en-US', { maximumFractionDigits: digits, minimumFractionDigits: digits });

console.log('verifyDocument on generated documents (flows of 3 to 12 steps: sync and queued, sagas, retries)');
console.log(
  ['flows', 'scenarios', 'events', 'ms/verify', 'best ms', 'scenarios/s', 'events/s', 'best events/s', 'queue-loop ms', 'ratio'].join('\t'),
);
for (const flowCount of [1, 10, 50]) {
  const doc = generateDoc(flowCount);
  const report = verifyDocument(doc);
  const events = countEvents(doc);
  const verify = timeMs(() => verifyDocument(doc), 500, 500);
  const baseline = timeMs(() => queueLoop(events), 500, 500);
  const perSecond = (count: number, ms: number) => fmt(count / (ms / 1000));
  console.log(
    [
      flowCount,
      report.totalScenarios,
      events,
      fmt(verify.median, 3),
      fmt(verify.best, 3),
      perSecond(report.totalScenarios, verify.median),
      perSecond(events, verify.median),
      perSecond(events, verify.best),
      fmt(baseline.median, 3),
      `${fmt(verify.median / baseline.median, 1)}×`,
    ].join('\t'),
  );
}
console.log('ratio = median verifyDocument time / median bare priority-queue loop of as many operations');
console.log('goals: 50 flows well under 100 ms; at least 1,000,000 simulated events/s');
