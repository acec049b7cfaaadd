export { simulate, MAX_SIM_EVENTS, MAX_SIM_TIME_MS } from './simulate';
export type {
  SimModel,
  SimMachine,
  SimChannel,
  SimBoot,
  SimMessage,
  SimFault,
  SimRecord,
  MachineContext,
  EffectOptions,
  TraceEntry,
  EffectEntry,
  FaultEntry,
} from './simTypes';
export { isEffectEntry } from './simTypes';
export {
  buildFlowModel,
  serviceTimeOf,
  effectSpacing,
  CALL_TIMEOUT_MS,
  REDELIVER_MS,
  RESTART_AFTER_MS,
  MAX_DELIVERIES,
} from './flowModel';
export { enumerateScenarios, faultsFor } from './scenarios';
export type { Scenario, ScenarioFault, ScenarioRule } from './scenarios';
export { checkGuarantees } from './guaranteeChecks';
export type { Violation, GuaranteeName } from './guaranteeChecks';
export { runScenario, verifyFlow, verifyDocument } from './verifyDocument';
export type { FlowVerification, VerifyReport } from './verifyDocument';
export { plainDecimal } from './plainDecimal';
