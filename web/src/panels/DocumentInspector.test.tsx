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

/** The heights the report's list keeps for the rows it has not mounted: its spacers. */
const spacerPx = () => [...document.querySelectorAll('[data-spacer]')].reduce((h, el) => h + parseFloat((el as HTMLElement).style.height), 0);

// Rows in view as the sheet scrolls are proven in a browser (web/e2e/document-sheet.e2e.ts); here, with
// no layout, each row counts as the estimate.
describe('the document sheet\'s risk report on a large design', () => {
  it('mounts the first findings a frame after the sheet, holds the space of the rest, and each row still goes to its node', async () => {
    const doc = queues('big', 1500);
    const findings = staticRisks(doc);
    useDoc.getState().replaceDoc(doc);
    render(<DocumentInspector />);
    // The sheet's first frame holds the whole list's space and no row yet.
    expect(rows()).toHaveLength(0);
    expect(spacerPx()).toBe(findings.length * 44);
    await waitFor(() => expect(rows().length).toBeGreaterThan(0));
    const first = rows().length;
    expect(first).toBeGreaterThan(10);
    expect(first).toBeLessThan(100);
    expect(rows().map((r) => r.querySelector('.risk-detail')!.textContent)).toEqual(findings.slice(0, first).map((f) => f.detail));
    expect(reportLabel()).toBe('RISK REPORT — 1500 CRITICAL');
    expect(spacerPx()).toBe((findings.length - first) * 44);
    fireEvent.click(rows()[first - 1]);
    expect(useDoc.getState().selection).toEqual({ kind: 'node', id: findings[first - 1].target });
  });

  it('starts from the top again for another document opened under it', async () => {
    useDoc.getState().replaceDoc(queues('one', 1500));
    render(<DocumentInspector />);
    await waitFor(() => expect(rows().length).toBeGreaterThan(0));
    act(() => useDoc.getState().replaceDoc(queues('two', 1200)));
    await waitFor(() => expect(rows().length).toBeGreaterThan(0));
    expect(rows()[0].textContent).toContain('Queue 0 has no outgoing edge');
    expect(reportLabel()).toBe('RISK REPORT — 1200 CRITICAL');
    expect(spacerPx()).toBe((1201 - rows().length) * 44);
  });

  it('shows the shorter list of a large delete from its first row, once its findings follow the frame that drew it', async () => {
    useDoc.getState().replaceDoc(queues('cut', 1500));
    render(<DocumentInspector />);
    act(() => {
      useDoc.getState().setMulti({ nodes: Array.from({ length: 1200 }, (_, i) => `q${i}`), edges: [], texts: [], boxes: [] });
      useDoc.getState().removeSelection();
    });
    await waitFor(() => expect(reportLabel()).toBe('RISK REPORT — 300 CRITICAL'), { timeout: 15_000 });
    expect(rows()[0].textContent).toContain('Queue 1200 has no outgoing edge');
    expect(spacerPx()).toBe((301 - rows().length) * 44);
  }, 30_000);
});
