// The verification engine is loaded on first need: this entry gives its types, the number format the
// risk rules share, and `loadVerifier`. Its own tests and benchmarks import the modules directly.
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
export type { Scenario, ScenarioFault, ScenarioRule } from './scenarios';
export type { Violation, GuaranteeName } from './guaranteeChecks';
export type { FlowVerification, VerifyReport } from './verifyDocument';
export { plainDecimal } from './plainDecimal';

/** The engine, loaded on the first verification (and after the first frame, to have it ready). */
export const loadVerifier = () => import('./verifyDocument');
