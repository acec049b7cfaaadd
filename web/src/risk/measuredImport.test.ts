import { beforeEach, describe, expect, it } from 'vitest';
import { usePrompt } from '../shared/prompt';
import { makeDoc, node } from '../store/testDoc';
import { useDoc } from '../store/useDoc';
import { INITIAL_LAB, useUi, type LabNodeStats } from '../store/useUi';
import { importMeasured, roundTenth } from './measuredImport';

const entry = (n: string, role: string, ownP95Ms: number): LabNodeStats => ({
  node: n, label: n, role, up: true, ok: 1, shed: 0, down: 0, downstreamFail: 0, p95Ms: 0, ownP95Ms,
  slots: 1, inflight: 0, queued: 0, queueMax: 0,
});
const withStats = (...entries: LabNodeStats[]) =>
  useUi.getState().setLab({ stats: new Map(entries.map((e) => [e.node, e])) });

beforeEach(() => {
  useUi.setState({ lab: INITIAL_LAB });
  usePrompt.getState().finish(null);
  useDoc.getState().replaceDoc(makeDoc({ nodes: { a: node(0, 0), b: node(200, 0), c: node(0, 200, { type: 'user' }), q: node(0, 400, { type: 'queue' }) } }));
});

describe('importMeasured', () => {
  it('stores each own-work p95 to one decimal, halves up, as measured, in one undo step', () => {
    withStats(entry('a', 'service', 12.34), entry('b', 'service', 12.35));
    const before = useDoc.getState().doc;
    importMeasured();
    const nodes = useDoc.getState().doc.nodes;
    expect(nodes.a.contract?.serviceTimeMs).toEqual({ value: 12.3, prov: 'measured', source: 'labrun:vostrik' });
    expect(nodes.b.contract?.serviceTimeMs).toEqual({ value: 12.4, prov: 'measured', source: 'labrun:vostrik' });
    expect(usePrompt.getState().req).toBeNull();
    useDoc.getState().undo();
    expect(useDoc.getState().doc).toBe(before);
  });

  it('skips generators, queues, non-positive or missing measurements and nodes no longer drawn', () => {
    withStats(entry('c', 'generator', 30), entry('q', 'queue', 2), entry('a', 'service', 0), entry('b', 'service', NaN), entry('gone', 'service', 5));
    const before = useDoc.getState().doc;
    const pastBefore = useDoc.getState().past.length;
    importMeasured();
    expect(useDoc.getState().doc).toBe(before);
    expect(useDoc.getState().past.length).toBe(pastBefore + 1); // the undo point is taken anyway
    expect(usePrompt.getState().req).toMatchObject({
      title: 'Import measured data',
      body: 'No measurements yet — let the run collect some traffic first.',
    });
  });

  it.each([
    [12.34, 12.3],
    [12.35, 12.4],
    [0.05, 0.1],
    [1.005, 1],
    [250, 250],
  ])('roundTenth(%d) is %d', (v, r) => expect(roundTenth(v)).toBe(r));
});
