// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { staticRisks } from '../risk';
import { makeDoc, node } from '../store/testDoc';
import { useDoc } from '../store/useDoc';
import { DocumentInspector } from './DocumentInspector';

/** A document of `n` queues with no consumer: a critical finding each, in node order, and one more. */
const queues = (id: string, n: number) =>
  makeDoc({ id, nodes: Object.fromEntries(Array.from({ length: n }, (_, i) => [`q${i}`, node(i * 200, 0, { type: 'queue', label: `Queue ${i}` })])) });
const rows = () => [...document.querySelectorAll('.risk-row')];
const reportLabel = () => [...document.querySelectorAll('.sec-label')].find((l) => l.textContent!.startsWith('RISK REPORT'))?.textContent;

afterEach(cleanup);

describe('the document sheet\'s risk report on a large design', () => {
  it('shows the first findings at once and every finding a few frames later, each still going to its node', async () => {
    const doc = queues('big', 1500);
    const findings = staticRisks(doc);
    useDoc.getState().replaceDoc(doc);
    render(<DocumentInspector />);
    const first = rows().length;
    expect(first).toBeGreaterThan(0);
    expect(first).toBeLessThan(1500);
    expect(rows()[0].textContent).toContain('Queue 0 has no outgoing edge');
    expect(reportLabel()).toBe('RISK REPORT — 1500 CRITICAL');
    await waitFor(() => expect(rows()).toHaveLength(findings.length), { timeout: 15_000 });
    expect(rows().map((r) => r.querySelector('.risk-detail')!.textContent)).toEqual(findings.map((f) => f.detail));
    fireEvent.click(rows()[1499]);
    expect(useDoc.getState().selection).toEqual({ kind: 'node', id: 'q1499' });
  }, 30_000);

  it('fills in from the top again for another document opened under it', async () => {
    useDoc.getState().replaceDoc(queues('one', 1500));
    render(<DocumentInspector />);
    await waitFor(() => expect(rows()).toHaveLength(1501), { timeout: 15_000 });
    act(() => useDoc.getState().replaceDoc(queues('two', 1200)));
    expect(rows().length).toBeLessThan(1200);
    expect(rows()[0].textContent).toContain('Queue 0 has no outgoing edge');
    await waitFor(() => expect(rows()).toHaveLength(1201), { timeout: 15_000 });
  }, 30_000);

  it('shows the shorter list of a large delete whole, once its findings follow the frame that drew it', async () => {
    useDoc.getState().replaceDoc(queues('cut', 1500));
    render(<DocumentInspector />);
    await waitFor(() => expect(rows()).toHaveLength(1501), { timeout: 15_000 });
    act(() => {
      useDoc.getState().setMulti({ nodes: Array.from({ length: 1200 }, (_, i) => `q${i}`), edges: [], texts: [], boxes: [] });
      useDoc.getState().removeSelection();
    });
    await waitFor(() => expect(rows()).toHaveLength(301), { timeout: 15_000 });
    expect(rows()[0].textContent).toContain('Queue 1200 has no outgoing edge');
    expect(reportLabel()).toBe('RISK REPORT — 300 CRITICAL');
  }, 30_000);
});
