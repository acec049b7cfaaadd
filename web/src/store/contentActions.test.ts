import { afterAll, afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DocumentSchema, type Document } from '@vantrel/document';
import { assumedCount, docAssumedCount } from './contentActions';
import { useDoc, type DocState } from './useDoc';
import { makeDoc, node } from './testDoc';

vi.mock('../shared/usage', () => ({ track: vi.fn(), trackOnce: vi.fn() }));
const { track } = await import('../shared/usage');

// Far ahead of UTC, so a local date would differ from the UTC one just before midnight UTC.
const tz = process.env.TZ;
process.env.TZ = 'Pacific/Kiritimati';
afterAll(() => {
  if (tz === undefined) delete process.env.TZ;
  else process.env.TZ = tz;
});

const S = () => useDoc.getState();
const OLD = '2020-01-01T00:00:00.000Z';
const NOW = '2031-05-06T23:30:00.000Z';

function fixture(): Document {
  return makeDoc({
    purpose: 'sell things',
    nodes: {
      a: node(0, 0, { notes: 'api', runtime: 'Go', contract: { replicas: { value: 2, prov: 'assumed' } } }),
      b: node(200, 0),
    },
    decisions: { d: { kind: 'node', target: 'a', text: 'why', date: '2024-01-01' } },
    flows: { f: { name: 'checkout', steps: [{ node: 'a', effects: [] }, { node: 'b', effects: [] }] } },
  });
}

beforeEach(() => {
  vi.useFakeTimers({ now: new Date(NOW) });
  vi.mocked(track).mockClear();
  useDoc.setState({ doc: fixture(), selection: null, multi: null, past: [], future: [] });
});
afterEach(() => vi.useRealTimers());

describe('undo points and restamps', () => {
  it.each<[string, (s: DocState) => void, boolean]>([
    ['renameDoc', (s) => s.renameDoc(''), false],
    ['setPurpose', (s) => s.setPurpose('x'), false],
    ['setNotes', (s) => s.setNotes('a', 'x'), false],
    ['setRuntime', (s) => s.setRuntime('a', 'Rust'), false],
    ['setContractField', (s) => s.setContractField('a', 'rps', 100), false],
    ['setContractMeasured', (s) => s.setContractMeasured('a', 'rps', 90, 'labrun:vostrik'), false],
    ['clearContractField', (s) => s.clearContractField('a', 'replicas'), false],
    ['addDecision', (s) => s.addDecision('edge', 'e', { text: 'because' }), true],
    ['removeDecision', (s) => s.removeDecision('d'), true],
    ['removeDecision of an unknown id', (s) => s.removeDecision('zz'), true],
    ['addFlow', (s) => s.addFlow({ name: 'refund', steps: [] }), true],
    ['patchFlow', (s) => s.patchFlow('f', { saga: true }), false],
    ['addFlowStep', (s) => s.addFlowStep('f', 'b'), false],
    ['removeFlowStep', (s) => s.removeFlowStep('f', 0), false],
    ['removeFlow', (s) => s.removeFlow('f'), true],
    ['removeFlow of an unknown id', (s) => s.removeFlow('zz'), true],
    ['patchFlowStep', (s) => s.patchFlowStep('f', 1, { retries: 3 }), false],
  ])('%s', (_name, run, undo) => {
    const before = S().doc;
    run(S());
    expect(S().doc).not.toBe(before);
    expect(S().past).toEqual(undo ? [before] : []);
    expect(S().doc.meta.modifiedAt).toBe(NOW);
    expect(DocumentSchema.safeParse(S().doc).success).toBe(true);
  });
});

describe('missing elements and values outside the limits change nothing', () => {
  it.each<[string, (s: DocState) => void]>([
    ['setNotes', (s) => s.setNotes('zz', 'x')],
    ['setRuntime', (s) => s.setRuntime('zz', 'x')],
    ['setContractField', (s) => s.setContractField('zz', 'k', 1)],
    ['clearContractField without contract', (s) => s.clearContractField('b', 'replicas')],
    ['clearContractField of an unset key', (s) => s.clearContractField('a', 'rps')],
    ['patchFlow', (s) => s.patchFlow('zz', { saga: true })],
    ['addFlowStep for a missing node', (s) => s.addFlowStep('f', 'zz')],
    ['addFlowStep for a missing flow', (s) => s.addFlowStep('zz', 'a')],
    ['removeFlowStep past the end', (s) => s.removeFlowStep('f', 2)],
    ['removeFlowStep at a fraction', (s) => s.removeFlowStep('f', 0.5)],
    ['patchFlowStep past the end', (s) => s.patchFlowStep('f', 5, { retries: 1 })],
    ['setContractField NaN', (s) => s.setContractField('a', 'rps', NaN)],
    ['setContractField Infinity', (s) => s.setContractMeasured('a', 'rps', Infinity, 'labrun:vostrik')],
    ['addDecision with a blank text', (s) => s.addDecision('node', 'a', { text: '   ' })],
    ['addDecision with no target', (s) => s.addDecision('node', '', { text: 'x' })],
    ['addFlow with an empty name', (s) => s.addFlow({ name: '', steps: [] })],
    ['patchFlow to an empty name', (s) => s.patchFlow('f', { name: '' })],
    ['patchFlowStep retries 2.5', (s) => s.patchFlowStep('f', 0, { retries: 2.5 })],
    ['patchFlowStep retries 6', (s) => s.patchFlowStep('f', 0, { retries: 6 })],
    ['patchFlowStep with an effect lacking its target', (s) => s.patchFlowStep('f', 0, { effects: [{ kind: 'charge', target: '' }] })],
  ])('%s', (_name, run) => {
    const before = S().doc;
    run(S());
    expect(S().doc).toBe(before);
    expect(S().past).toEqual([]);
    expect(track).not.toHaveBeenCalled();
  });
});

describe('document and component content', () => {
  it.each<[string, (s: DocState) => void, (d: Document) => unknown, unknown]>([
    ['purpose of two blanks is kept', (s) => s.setPurpose('  '), (d) => d.purpose, '  '],
    ['empty purpose is removed', (s) => s.setPurpose(''), (d) => 'purpose' in d, false],
    ['empty name is stored', (s) => s.renameDoc(''), (d) => d.name, ''],
    ['runtime "—" is removed', (s) => s.setRuntime('a', '—'), (d) => 'runtime' in d.nodes.a, false],
    ['runtime "" is removed', (s) => s.setRuntime('a', ''), (d) => 'runtime' in d.nodes.a, false],
    ['runtime " " is stored', (s) => s.setRuntime('a', ' '), (d) => d.nodes.a.runtime, ' '],
    ['notes " " are removed', (s) => s.setNotes('a', ' '), (d) => 'notes' in d.nodes.a, false],
    ['notes " x " are stored as given', (s) => s.setNotes('a', ' x '), (d) => d.nodes.a.notes, ' x '],
  ])('%s', (_name, run, read, expected) => {
    run(S());
    expect(read(S().doc)).toEqual(expected);
  });

  it('leaves a document without purpose alone when the purpose is cleared', () => {
    S().setPurpose('');
    const before = S().doc;
    S().setPurpose('');
    expect(S().doc).toBe(before);
  });

  it('sets, measures and clears contract values', () => {
    S().setContractField('b', 'rps', 100);
    expect(S().doc.nodes.b.contract).toEqual({ rps: { value: 100, prov: 'assumed' } });
    S().setContractMeasured('b', 'p95', 42, 'labrun:vostrik');
    expect(S().doc.nodes.b.contract!.p95).toEqual({ value: 42, prov: 'measured', source: 'labrun:vostrik' });
    expect(assumedCount(S().doc.nodes.b)).toBe(1);
    expect(docAssumedCount(S().doc)).toBe(2);
    S().clearContractField('b', 'rps');
    S().clearContractField('b', 'p95');
    expect('contract' in S().doc.nodes.b).toBe(false);
    expect(assumedCount(S().doc.nodes.b)).toBe(0);
  });
});

describe('decisions', () => {
  it('stores trimmed fields, leaves out blank ones and dates by UTC', () => {
    useDoc.setState({ doc: makeDoc() });
    S().addDecision('box', 'g', { text: ' split the queue ', author: '  ', link: '  https://x.test/adr ' });
    expect(Object.values(S().doc.decisions!)).toEqual([
      { target: 'g', kind: 'box', text: 'split the queue', link: 'https://x.test/adr', date: '2031-05-06' },
    ]);
    expect(new Date(NOW).getDate()).toBe(7);
  });

  it('removes the decisions map with its last entry', () => {
    S().removeDecision('d');
    expect('decisions' in S().doc).toBe(false);
  });
});

describe('flows', () => {
  it('adds a flow under a new id and reports each one', () => {
    const a = S().addFlow({ name: 'refund', steps: [] });
    const b = S().addFlow({ name: 'refund', steps: [] });
    expect(a).not.toBe(b);
    expect(S().doc.flows![a]).toEqual({ name: 'refund', steps: [] });
    expect(track).toHaveBeenCalledTimes(2);
    expect(track).toHaveBeenCalledWith('flow_created');
  });

  it('appends, patches and removes steps by index', () => {
    S().addFlowStep('f', 'b');
    S().patchFlowStep('f', 2, { delivery: 'atLeastOnce', retries: 5 });
    S().removeFlowStep('f', 0);
    expect(S().doc.flows!.f.steps).toEqual([
      { node: 'b', effects: [] },
      { node: 'b', effects: [], delivery: 'atLeastOnce', retries: 5 },
    ]);
    S().patchFlowStep('f', 1, { retries: undefined });
    expect('retries' in S().doc.flows!.f.steps[1]).toBe(false);
  });

  it('removes the flows map with its last flow', () => {
    S().removeFlow('f');
    expect('flows' in S().doc).toBe(false);
  });
});

describe('docAssumedCount', () => {
  const assumed = (n: number) => ({ contract: Object.fromEntries(Array.from({ length: n }, (_, i) => [`f${i}`, { value: i, prov: 'assumed' as const }])) });

  it('counts a map the edits made from a counted one as a fresh count does', () => {
    useDoc.getState().replaceDoc(makeDoc({ nodes: { a: node(0, 0, assumed(2)), b: node(0, 0, assumed(1)), c: node(0, 0) } }));
    const fresh = (d: Document) => docAssumedCount({ nodes: { ...d.nodes } });
    const steps: [string, () => void][] = [
      ['a node moved', () => S().moveNode('a', 40, 0)],
      ['a value measured', () => S().setContractMeasured('a', 'f0', 7, 'labrun:x')],
      ['a node deleted', () => { S().select({ kind: 'node', id: 'b' }); S().removeSelection(); }],
      ['a node pasted', () => { S().select({ kind: 'node', id: 'a' }); S().pasteClipboard(S().buildClipboard()!); }],
      ['an undo', () => S().undo()],
      ['a redo', () => S().redo()],
    ];
    expect(docAssumedCount(S().doc)).toBe(3);
    for (const [what, step] of steps) {
      step();
      expect(docAssumedCount(S().doc), what).toBe(fresh(S().doc));
    }
    expect(docAssumedCount(S().doc)).toBe(2);
  });
});
