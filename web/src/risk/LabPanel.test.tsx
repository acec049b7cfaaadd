// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { makeDoc, node } from '../store/testDoc';
import { useDoc } from '../store/useDoc';
import { INITIAL_LAB, useUi, type LabNodeStats, type LabSample } from '../store/useUi';
import { LAB_API } from './labApi';
import { LabPanel } from './LabPanel';
import { Sparkline } from './Sparkline';

const entry = (n: string, extra: Partial<LabNodeStats> = {}): LabNodeStats => ({
  node: n, label: n, role: 'service', up: true, ok: 0, shed: 0, down: 0, downstreamFail: 0, p95Ms: 0, ownP95Ms: 0,
  slots: 8, inflight: 0, queued: 0, queueMax: 32, ...extra,
});
const sample = (t: number, okRate: number, failRate = 0, p95 = 10): LabSample => ({ t, okRate, failRate, p95 });

function live(stats: LabNodeStats[], extra: Partial<typeof INITIAL_LAB> = {}) {
  useUi.setState({
    lab: { ...INITIAL_LAB, open: true, connected: true, running: true, elapsedSec: 12, stats: new Map(stats.map((s) => [s.node, s])), ...extra },
  });
  render(<LabPanel />);
}

let posted: unknown[] = [];
beforeEach(() => {
  posted = [];
  vi.stubGlobal('fetch', async (url: string, init: RequestInit) => {
    if (url.startsWith(LAB_API + '/ctl')) posted.push(JSON.parse(init.body as string));
    return new Response('{}');
  });
  useDoc.getState().replaceDoc(makeDoc({ nodes: { api: node(0, 0), c: node(0, 200, { type: 'user' }) } }));
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe('LabPanel', () => {
  it('shows how to start the agent while not connected', () => {
    useUi.setState({ lab: { ...INITIAL_LAB, open: true } });
    const { container } = render(<LabPanel />);
    expect(screen.getByText('Run for real')).toBeTruthy();
    expect(screen.getByText('vostrik lab — the diagram as live processes')).toBeTruthy();
    expect(screen.getByText('the local lab isn’t running. start it in a terminal, then retry:')).toBeTruthy();
    expect(container.querySelector('.lab-cmd')!.textContent).toBe(`cd vantrel\nbash scripts/build.sh\nbuild/shell/lab-agent/vostrik -serve -allow-origin ${location.origin}`);
    expect(screen.getByRole('button', { name: 'Retry connection' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Close' })).toBeTruthy();
    expect(screen.getByText('everything runs on 127.0.0.1 — your machine, your processes, nothing leaves.')).toBeTruthy();
  });

  it('titles a live run with its time and the client totals', () => {
    live([entry('c', { role: 'generator', ok: 120, shed: 1 }), entry('api', { ok: 500, shed: 7 })]);
    const sub = document.querySelector('.lab-sub')!;
    expect(sub.textContent).toBe('live · 12s · client: 120 ok · 1 failed');
    expect(sub.querySelector('.lab-fail')!.textContent).toBe('1 failed');
    expect(document.querySelector('.lab-title')!.textContent).toBe(' Real run');
    expect(document.querySelector('.lab-title .lab-dot.lab-dot-live')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Stop run' })).toBeTruthy();
  });

  it('reads "stopped" with a Start run button once the run is stopped', () => {
    live([entry('c', { role: 'generator', ok: 3 })], { running: false });
    expect(document.querySelector('.lab-sub')!.textContent).toBe('stopped · client: 3 ok');
    expect(document.querySelector('.lab-dot-live')).toBeNull();
    expect(screen.getByRole('button', { name: 'Start run' })).toBeTruthy();
  });

  it('lists every component, a down one as DOWN, labels as text', () => {
    live([entry('api', { ok: 40, shed: 2, p95Ms: 12.5 }), entry('db', { up: false, down: 3, label: '<img src=x onerror=alert(1)>' })]);
    const rows = [...document.querySelectorAll('.lab-row')];
    expect(rows.map((r) => r.querySelector('.lab-row-meta')!.textContent)).toEqual(['40 ok · 2 fail · p95 13ms', 'DOWN · 3 fail · p95 0ms']);
    expect(rows[1].classList.contains('lab-row-down')).toBe(true);
    expect(rows[1].querySelector('.lab-row-name')!.textContent).toBe('<img src=x onerror=alert(1)>');
    expect(document.querySelector('.lab-panel img')).toBeNull();
  });

  it('offers chaos controls for a selected component: Kill while up, Restore while down', async () => {
    useDoc.getState().select({ kind: 'node', id: 'api' });
    live([entry('api', { label: 'Orders API' })]);
    expect(screen.getByText('CHAOS — ORDERS API')).toBeTruthy();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Kill' })));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Degrade ×4' })));
    expect(posted).toEqual([{ nodeId: 'api', action: 'kill' }, { nodeId: 'api', action: 'degrade', factor: 4 }]);
    act(() => useUi.getState().setLab({ stats: new Map([['api', entry('api', { up: false })]]) }));
    expect(screen.getByRole('button', { name: 'Restore' }).className).toContain('lab-restore');
    expect(screen.queryByRole('button', { name: 'Kill' })).toBeNull();
  });

  it.each([
    ['nothing selected', null, true],
    ['a node the agent does not report', 'zz', true],
    ['a generator', 'c', false],
  ])('with %s shows no chaos row', (_, id, hint) => {
    if (id) useDoc.getState().select({ kind: 'node', id });
    else useDoc.getState().select(null);
    live([entry('c', { role: 'generator' })]);
    expect(screen.queryByRole('button', { name: 'Kill' })).toBeNull();
    expect(!!screen.queryByText('select a component on canvas to get kill / degrade controls for its live process.')).toBe(hint);
  });

  it('waits for the first statistics', () => {
    live([]);
    expect(screen.getByText('waiting for first stats…')).toBeTruthy();
  });
});

describe('Sparkline', () => {
  const draw = (kind: 'throughput' | 'latency', points: LabSample[]) =>
    render(<Sparkline title="t" value="v" points={points} kind={kind} />).container;

  it('draws one sample as one bar at the right edge and no latency line', () => {
    const bars = draw('throughput', [sample(1, 10)]).querySelectorAll('.spark-ok');
    expect(bars).toHaveLength(1);
    const w = 232 / 60;
    expect(Number(bars[0].getAttribute('x'))).toBeCloseTo(232 - w);
    expect(Number(bars[0].getAttribute('height'))).toBe(38);
    expect(bars[0].querySelector('title')!.textContent).toBe('t+1s: 10 ok/s');
    const latency = draw('latency', [sample(1, 10)]);
    expect(latency.querySelector('.spark-line')).toBeNull();
    expect(latency.querySelector('.spark-baseline')).toBeTruthy();
  });

  it('stacks failures on successes with a 1-unit gap', () => {
    const c = draw('throughput', [sample(1, 30, 10)]);
    const ok = c.querySelector('.spark-ok')!;
    const fail = c.querySelector('.spark-fail')!;
    expect(Number(ok.getAttribute('height'))).toBeCloseTo(28.5);
    expect(Number(fail.getAttribute('y'))).toBeCloseTo(44 - 28.5 - 9.5 - 1);
    expect(ok.querySelector('title')!.textContent).toBe('t+1s: 30 ok/s, 10 fail/s');
  });

  it('draws two samples as a latency line ending in its dot', () => {
    const c = draw('latency', [sample(1, 0, 0, 20), sample(2, 0, 0, 40)]);
    expect(c.querySelector('.spark-line')!.getAttribute('points')).toBe('226.2,23.0 230.1,5.0');
    const dot = c.querySelector('.spark-dot')!;
    expect([dot.getAttribute('cx'), dot.getAttribute('cy'), dot.getAttribute('r')]).toEqual(['230.1', '5.0', '2.5']);
  });
});
