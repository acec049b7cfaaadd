import type { Effect } from '@vantrel/document';
import type { FlowVerification } from '../verifyDocument';
import type { TraceEntry } from '../simTypes';
import { plainDecimal } from '../plainDecimal';

const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;

export const effectText = (e: Effect) => `${e.kind}:${e.target}`;

/** The one line above a flow's violations. */
export function summaryText(f: FlowVerification): string {
  const v = f.violations.length;
  return v === 0
    ? `✓ "${f.flowName}": all ${f.scenarioCount} scenarios hold every guarantee`
    : `✗ "${f.flowName}": ${plural(v, 'violation')} across ${f.scenarioCount} scenarios`;
}

export type TraceModifier = 'trace-effect' | 'trace-comp' | 'trace-fault' | null;

export interface TraceLine {
  time: string;
  text: string;
  modifier: TraceModifier;
}

/** How one trace entry reads in the interleaving view. */
export function traceLine(entry: TraceEntry): TraceLine {
  const time = `t=${plainDecimal(entry.t)}ms`;
  const line = (text: string, modifier: TraceModifier = null): TraceLine => ({ time, text, modifier });
  switch (entry.kind) {
    case 'effect': {
      const e = entry.effect as Effect;
      return entry.compensating
        ? line(`${effectText(e)} ⟲comp (attempt ${entry.attempt})`, 'trace-comp')
        : line(`${effectText(e)} (attempt ${entry.attempt})`, 'trace-effect');
    }
    case 'fault':
      return line(`⚡ ${entry.note}`, 'trace-fault');
    case 'flow-abort':
      return line(`ABORT — ${entry.reason}`, 'trace-fault');
    case 'flow-complete':
      return line('flow complete');
    case 'ack':
      return line(`ack — ${entry.note}`);
    case 'effect-skipped':
      return line(`skipped — ${entry.note}`, 'trace-comp');
    default:
      return line(`${entry.kind} (step ${typeof entry.step === 'number' ? entry.step + 1 : '?'})`);
  }
}
