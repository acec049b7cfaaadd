import { mapEntries, type Document, type Flow } from '@vantrel/document';
import { buildFlowModel } from './flowModel';
import { checkGuarantees, type Violation } from './guaranteeChecks';
import { enumerateScenarios, faultsFor, type ScenarioFault } from './scenarios';
import { simulate } from './simulate';
import type { TraceEntry } from './simTypes';

export interface FlowVerification {
  flowId: string;
  flowName: string;
  scenarioCount: number;
  cleanCount: number;
  /** Scenario by scenario, and within a scenario in check order. */
  violations: Violation[];
}

export interface VerifyReport {
  flows: FlowVerification[];
  totalScenarios: number;
  totalViolations: number;
}

/** One simulation of a flow under one scenario's faults, on a fresh model. */
export function runScenario(doc: Document, flow: Flow, fault: ScenarioFault | null): TraceEntry[] {
  return simulate(buildFlowModel(doc, flow), faultsFor(flow, fault));
}

export function verifyFlow(doc: Document, flowId: string, flow: Flow): FlowVerification {
  const result: FlowVerification = { flowId, flowName: flow.name, scenarioCount: 0, cleanCount: 0, violations: [] };
  const scenarios = enumerateScenarios(flow);
  result.scenarioCount = scenarios.length;
  // Machines keep all their state in the run, never in the model, so one model serves every
  // scenario and gives the traces fresh models would.
  const model = buildFlowModel(doc, flow);
  for (const scenario of scenarios) {
    const trace = simulate(model, faultsFor(flow, scenario.fault));
    const violations = checkGuarantees(flow, trace, scenario);
    if (violations.length === 0) result.cleanCount++;
    else result.violations.push(...violations);
  }
  return result;
}

/** Verifies every flow with at least one step, in the order of the document's flows map. */
export function verifyDocument(doc: Document): VerifyReport {
  // Object.entries walks index-like keys first, ascending, then the rest in insertion order.
  const flows = mapEntries(doc.flows ?? {})
    .filter(([, flow]) => flow.steps.length > 0)
    .map(([id, flow]) => verifyFlow(doc, id, flow));
  return {
    flows,
    totalScenarios: flows.reduce((sum, f) => sum + f.scenarioCount, 0),
    totalViolations: flows.reduce((sum, f) => sum + f.violations.length, 0),
  };
}
