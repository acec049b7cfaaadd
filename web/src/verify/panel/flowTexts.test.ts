import { describe, expect, it } from 'vitest';
import type { TraceEntry } from '../simTypes';
import type { FlowVerification } from '../verifyDocument';
import { summaryText, traceLine } from './flowTexts';

const fv = (scenarioCount: number, violations: number): FlowVerification => ({
  flowId: 'f', flowName: 'Checkout', scenarioCount, cleanCount: scenarioCount - violations,
  violations: Array.from({ length: violations }, () => ({ scenarioId: 's', scenarioDescription: 'd', guarantee: 'exactly-once', title: 't', detail: 'x', trace: [] })),
});

describe('summary line', () => {
  it.each([
    [7, 0, '✓ "Checkout": all 7 scenarios hold every guarantee'],
    [7, 1, '✗ "Checkout": 1 violation across 7 scenarios'],
    [7, 4, '✗ "Checkout": 4 violations across 7 scenarios'],
  ])('%i scenarios, %i violations', (count, v, text) => {
    expect(summaryText(fv(count, v))).toBe(text);
  });
});

describe('trace lines', () => {
  const at = (t: number, fields: Record<string, unknown>): TraceEntry => ({ t, seq: 0, kind: 'x', ...fields });
  it.each<[Record<string, unknown>, string, string | null]>([
    [{ kind: 'effect', step: 0, attempt: 2, effect: { kind: 'write', target: 'records' }, compensating: false }, 'write:records (attempt 2)', 'trace-effect'],
    [{ kind: 'effect', step: 0, attempt: 1, effect: { kind: 'refund', target: 'card' }, compensating: true }, 'refund:card ⟲comp (attempt 1)', 'trace-comp'],
    [{ kind: 'fault', note: 'wk crashes before step 2 executes' }, '⚡ wk crashes before step 2 executes', 'trace-fault'],
    [{ kind: 'flow-abort', reason: 'saga fully unwound' }, 'ABORT — saga fully unwound', 'trace-fault'],
    [{ kind: 'flow-complete' }, 'flow complete', null],
    [{ kind: 'ack', step: 1, note: 'acked after effects' }, 'ack — acked after effects', null],
    [{ kind: 'effect-skipped', step: 1, note: 'idempotent — repeat delivery is a no-op' }, 'skipped — idempotent — repeat delivery is a no-op', 'trace-comp'],
    [{ kind: 'retry', step: 0, attempt: 2 }, 'retry (step 1)', null],
    [{ kind: 'compensate-start', step: 2 }, 'compensate-start (step 3)', null],
    [{ kind: 'custom' }, 'custom (step ?)', null],
  ])('%j', (fields, text, modifier) => {
    expect(traceLine(at(1055, fields))).toEqual({ time: 't=1055ms', text, modifier });
  });
});
