// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { stringifyDocument, type Document, type Flow } from '@vantrel/document';
import { usePrompt } from '../../shared/prompt';
import { track } from '../../shared/usage';
import { Inspector } from '../../panels/Inspector';
import { edge, makeDoc, node } from '../../store/testDoc';
import { useDoc } from '../../store/useDoc';
import { useUi } from '../../store/useUi';
import { loadVerifier } from '..';

vi.mock('../../shared/usage', () => ({ track: vi.fn(), trackOnce: vi.fn() }));

const exported = (): Document => JSON.parse(stringifyDocument(useDoc.getState().doc));
const flowOf = (): Flow => Object.values(exported().flows ?? {})[0];
const steps = () => useDoc.getState().past.length;
const press = (name: string | RegExp) => fireEvent.click(screen.getByRole('button', { name }));
const type = (el: HTMLElement, value: string) => fireEvent.change(el, { target: { value } });
const texts = (selector: string) => [...document.querySelectorAll(selector)].map((e) => e.textContent);
/** Presses "Verify" and waits for the report, which comes once the engine's module has loaded. */
async function verified(summary?: string[]) {
  press('⚖ Verify guarantees');
  await waitFor(() => (summary ? expect(texts('.verify-summary')).toEqual(summary) : expect(document.querySelector('.verify-results')).not.toBeNull()));
}

const pipeline = () => ({
  nodes: { api: node(0, 0, { label: 'api' }), queue: node(200, 0, { type: 'queue', label: 'queue' }), wk: node(400, 0, { type: 'worker', label: 'wk' }) },
  edges: { e1: edge('api', 'queue'), e2: edge('queue', 'wk') },
});

/** Lets a frame pass: the sheet's lists mount their rows a frame after they mount. */
const frame = () => act(() => new Promise<void>((ok) => requestAnimationFrame(() => ok())));

async function open(parts: Partial<Document> = pipeline()) {
  useDoc.getState().replaceDoc(makeDoc(parts));
  render(<Inspector />);
  await frame();
}

beforeEach(() => {
  useUi.setState({ lab: { ...useUi.getState().lab, open: false }, diffView: null, flowRec: null });
  vi.mocked(track).mockClear();
});
afterEach(cleanup);

describe('flows panel: starter, verification and traces', () => {
  it('adds the starter, verifies it, and shows fewer violations once the consumer is idempotent and acks after', async () => {
    await open();
    press('＋ Add generic starter flow (placeholder effects)');
    await frame();
    expect(texts('.flow-chain')).toEqual(['api⇢wk']);
    await verified(['✗ "Main flow (starter)": 4 violations across 7 scenarios']);
    expect(document.querySelectorAll('.violation')).toHaveLength(4);
    // Traces are drawn only for an opened violation.
    expect(document.querySelector('.trace')).toBeNull();

    const second = document.querySelectorAll('.flow-card .flow-step')[1] as HTMLElement;
    fireEvent.click(within(second).getByLabelText('idempotent'));
    type(within(second).getByLabelText('ack'), 'after');
    expect(flowOf().steps[1]).toMatchObject({ idempotent: true, ack: 'after' });
    expect(steps()).toBe(3);
    // The old report stays until verified again.
    expect(texts('.verify-summary')).toEqual(['✗ "Main flow (starter)": 4 violations across 7 scenarios']);
    await verified(['✓ "Main flow (starter)": all 7 scenarios hold every guarantee']);
    expect(vi.mocked(track).mock.calls).toEqual([['flow_created'], ['verify_run'], ['verify_run']]);
  });

  it('opens a violation\'s trace line by line, with the retry the engine recorded', async () => {
    await open();
    press('＋ Add generic starter flow (placeholder effects)');
    await frame();
    await verified();
    const first = document.querySelector('.violation')!;
    expect(first.querySelector('.violation-title')!.textContent).toBe('Step 2 processed 2 times');
    expect(first.querySelector('.violation-scenario')!.textContent).toBe('under: crash mid-execution of step 1');
    const details = first.querySelector('details')!;
    details.open = true;
    fireEvent(details, new Event('toggle'));
    const lines = texts('.trace-line');
    expect(lines[0]).toBe('t=5ms step-start (step 1)');
    expect(lines).toContain('t=1000ms retry (step 1)');
    expect(lines).toContain('t=55ms flow complete');
    expect(lines).toContain('t=1055ms write:record-status (attempt 2)');
  });

  it('offers no starter without a compute node, and clears the report when a flow is removed', async () => {
    await open({ nodes: { db: node(0, 0, { type: 'database' }) }, edges: {} });
    expect(screen.queryByText('＋ Add generic starter flow (placeholder effects)')).toBeNull();
    cleanup();
    await open();
    press('＋ Add generic starter flow (placeholder effects)');
    await frame();
    await verified();
    fireEvent.click(screen.getByTitle('remove flow'));
    expect(Object.keys(exported().flows ?? {})).toEqual([]);
    expect(document.querySelector('.verify-results')).toBeNull();
  });

  it('resets the report and the edit-mode card when another document is opened under the sheet', async () => {
    await open();
    press('＋ Add generic starter flow (placeholder effects)');
    await frame();
    await verified();
    press('✎ edit');
    const flows = useDoc.getState().doc.flows;
    act(() => useDoc.getState().replaceDoc(makeDoc({ ...pipeline(), id: 'doc-2', flows })));
    expect(document.querySelector('.verify-results')).toBeNull();
    expect(document.querySelector('.flow-step-edit')).toBeNull();
  });
  it('drops a report whose document was replaced while the engine loaded', async () => {
    await open();
    press('＋ Add generic starter flow (placeholder effects)');
    await frame();
    press('⚖ Verify guarantees');
    const flows = useDoc.getState().doc.flows;
    act(() => useDoc.getState().replaceDoc(makeDoc({ ...pipeline(), id: 'doc-2', flows })));
    await act(async () => void (await loadVerifier()));
    expect(document.querySelector('.verify-results')).toBeNull();
    await verified(['✗ "Main flow (starter)": 4 violations across 7 scenarios']);
  });
});

describe('flows panel: recording and the editors', () => {
  it('names a new flow through the prompt, puts it in edit mode and records it', async () => {
    await open();
    press('＋ New flow — name it, then click components in order');
    expect(usePrompt.getState().req).toMatchObject({ title: 'Name the flow (the business journey)', initial: 'Place order' });
    await act(async () => usePrompt.getState().finish('  Checkout  '));
    const id = Object.keys(exported().flows!)[0];
    expect(exported().flows![id]).toEqual({ name: 'Checkout', steps: [] });
    expect(useUi.getState().flowRec).toBe(id);
    act(() => ['api', 'queue', 'wk'].forEach((n) => useDoc.getState().addFlowStep(id, n)));
    expect(texts('.flow-step-node')).toEqual(['api', 'queue', 'wk']);
    expect(document.querySelector('.flow-card-rec')).not.toBeNull();
    press('done');
    expect(useUi.getState().flowRec).toBeNull();
    expect(document.querySelector('.flow-step-edit')).toBeNull();
  });

  it('parses retries and switches delivery as stored, one undo step per change', async () => {
    await open({ ...pipeline(), flows: { f: { name: 'f', steps: [{ node: 'api', effects: [], delivery: 'atLeastOnce', ack: 'before' }] } } });
    press('✎ edit');
    const retries = screen.getByLabelText('retries');
    fireEvent.focus(retries);
    const cases: Array<[string, number | undefined]> = [['2.5', 2], ['9', 5], ['', undefined]];
    for (const [text, stored] of cases) {
      type(retries, text);
      expect(flowOf().steps[0].retries).toBe(stored);
    }
    expect(steps()).toBe(3);
    type(screen.getByLabelText('via'), 'sync');
    expect(flowOf().steps[0]).toEqual({ node: 'api', effects: [] });
    type(screen.getByLabelText('via'), 'atLeastOnce');
    expect(flowOf().steps[0]).toEqual({ node: 'api', effects: [], delivery: 'atLeastOnce', ack: 'after' });
  });

  it('adds and removes effects and compensations', async () => {
    await open({ ...pipeline(), flows: { f: { name: 'f', saga: true, steps: [{ node: 'api', effects: [] }] } } });
    expect(texts('.flow-name .badge')).toEqual(['saga']);
    press('✎ edit');
    const [fx, comp] = [...document.querySelectorAll('.fx-editor')] as HTMLElement[];
    type(within(fx).getByLabelText('effect kind'), 'charge');
    const target = within(fx).getByLabelText('effect target');
    type(target, ' card ');
    fireEvent.keyDown(target, { key: 'Enter' });
    type(within(comp).getByLabelText('compensation target'), 'card');
    fireEvent.click(within(comp).getByRole('button', { name: '＋' }));
    expect(flowOf().steps[0]).toMatchObject({ effects: [{ kind: 'charge', target: 'card' }], compensation: [{ kind: 'refund', target: 'card' }] });
    expect(texts('.fx-comp summary')).toEqual(['⟲ compensation (1)']);
    fireEvent.click(within(comp).getByTitle('remove effect'));
    expect('compensation' in flowOf().steps[0]).toBe(false);
    fireEvent.click(screen.getByLabelText("saga — on abort, run earlier steps' compensations"));
    expect('saga' in flowOf()).toBe(false);
  });

  it('a removed step takes its editor with it: the next step keeps its own half-typed effect', async () => {
    const step = (n: string) => ({ node: n, effects: [] });
    await open({ ...pipeline(), flows: { f: { name: 'f', steps: [step('api'), step('queue'), step('wk')] } } });
    press('✎ edit');
    const editors = () => [...document.querySelectorAll('.flow-step-edit')] as HTMLElement[];
    const fx = (i: number) => editors()[i].querySelector('.fx-editor') as HTMLElement;
    type(within(fx(1)).getByLabelText('effect kind'), 'charge');
    type(within(fx(1)).getByLabelText('effect target'), 'pending');
    (editors()[1].querySelector('.fx-comp') as HTMLDetailsElement).open = true;

    fireEvent.click(within(editors()[0]).getByTitle('remove step'));
    expect(texts('.flow-step-edit .flow-step-node')).toEqual(['queue', 'wk']);
    const shown = (i: number) => [
      (within(fx(i)).getByLabelText('effect kind') as HTMLSelectElement).value,
      (within(fx(i)).getByLabelText('effect target') as HTMLInputElement).value,
      (editors()[i].querySelector('.fx-comp') as HTMLDetailsElement).open,
    ];
    expect([shown(0), shown(1)]).toEqual([['charge', 'pending', true], ['write', '', false]]);
    fireEvent.keyDown(within(fx(0)).getByLabelText('effect target'), { key: 'Enter' });
    expect(flowOf().steps).toEqual([{ node: 'queue', effects: [{ kind: 'charge', target: 'pending' }] }, step('wk')]);
  });

  it('an effect typed and not added is added when the card leaves edit mode, by "done" or by editing another card', async () => {
    const step = (n: string) => ({ node: n, effects: [] });
    await open({ ...pipeline(), flows: { f: { name: 'f', steps: [step('api'), step('wk')] }, g: { name: 'g', steps: [step('queue')] } } });
    const card = (name: 'f' | 'g') => document.querySelectorAll('.flow-card')[name === 'f' ? 0 : 1] as HTMLElement;
    fireEvent.click(within(card('f')).getByRole('button', { name: '✎ edit' }));
    const [first, second] = [...document.querySelectorAll('.flow-step-edit')].map((e) => [...e.querySelectorAll('.fx-editor')] as HTMLElement[]);
    type(within(first[0]).getByLabelText('effect kind'), 'charge');
    type(within(first[0]).getByLabelText('effect target'), ' card ');
    type(within(second[1]).getByLabelText('compensation target'), 'stock');
    // A blank row adds nothing.
    type(within(second[0]).getByLabelText('effect target'), '   ');
    const before = steps();
    press('done');
    expect(flowOf().steps).toEqual([{ node: 'api', effects: [{ kind: 'charge', target: 'card' }] }, { node: 'wk', effects: [], compensation: [{ kind: 'refund', target: 'stock' }] }]);
    expect(steps()).toBe(before + 2);
    expect(texts('.flow-step-effects')).toEqual(['charge:card', 'no effects', 'no effects']);

    fireEvent.click(within(card('g')).getByRole('button', { name: '✎ edit' }));
    type(screen.getByLabelText('effect target'), 'jobs');
    fireEvent.click(within(card('f')).getByRole('button', { name: '✎ edit' }));
    expect(exported().flows!.g.steps[0].effects).toEqual([{ kind: 'write', target: 'jobs' }]);
    // What "＋" added is not added again.
    const added = within(card('f')).getAllByLabelText('effect target')[1];
    type(added, 'records');
    fireEvent.keyDown(added, { key: 'Enter' });
    press('done');
    expect(exported().flows!.f.steps[1].effects).toEqual([{ kind: 'write', target: 'records' }]);
  });

  it('edits the laws: each keystroke an undo step, within parsed, the last law removing guarantees', async () => {
    await open({ ...pipeline(), flows: { f: { name: 'f', steps: [{ node: 'api', effects: [] }], guarantees: { exactlyOnce: true } } } });
    press('✎ edit');
    fireEvent.click(screen.getByLabelText('eventually happens:'));
    expect(flowOf().guarantees).toEqual({ exactlyOnce: true, eventualDelivery: { expect: { kind: 'write', target: 'records' }, withinMs: 60000 } });
    const before = steps();
    const target = screen.getByLabelText('expected effect target');
    fireEvent.focus(target);
    for (const text of ['o', 'or', 'ord']) type(target, text);
    type(target, '');
    expect(flowOf().guarantees!.eventualDelivery!.expect.target).toBe('ord');
    expect(steps()).toBe(before + 4);
    const within_ = screen.getByLabelText('within');
    fireEvent.focus(within_);
    for (const [text, ms] of [['', 60000], ['0', 60000], ['-4', 1], ['250', 250]] as const) {
      type(within_, text);
      expect(flowOf().guarantees!.eventualDelivery!.withinMs).toBe(ms);
    }
    fireEvent.click(screen.getByLabelText('eventually happens:'));
    fireEvent.click(screen.getByLabelText('no lost / duplicated outcome'));
    expect('guarantees' in flowOf()).toBe(false);
    fireEvent.click(screen.getByLabelText('eventually happens:'));
    expect(flowOf().guarantees).toEqual({ eventualDelivery: { expect: { kind: 'write', target: 'records' }, withinMs: 60000 } });
  });

  it('keeps the flow name while the field is emptied, one undo step per focus', async () => {
    await open({ ...pipeline(), flows: { f: { name: 'Checkout', steps: [] } } });
    expect(screen.getByText('no steps yet — hit ✎ edit and click components on the canvas.')).toBeTruthy();
    press('✎ edit');
    const name = screen.getByLabelText('flow name') as HTMLInputElement;
    fireEvent.focus(name);
    type(name, '');
    expect(flowOf().name).toBe('Checkout');
    type(name, 'Pay');
    expect(flowOf().name).toBe('Pay');
    expect(steps()).toBe(1);
  });
});

describe('the flows panel on a large design', () => {
  const manyFlows = (id: string, n: number) =>
    makeDoc({ ...pipeline(), id, flows: Object.fromEntries(Array.from({ length: n }, (_, i) => [`f${i}`, { name: `Flow ${i}`, steps: [{ node: 'api', effects: [] }] }])) });
  const cards = () => [...document.querySelectorAll('.flow-card')];

  // The rows in view as the sheet scrolls are proven in a browser for the risk report, through the
  // same windowed list (web/e2e/document-sheet.e2e.ts).
  it('mounts the first cards in order, holds the space of the rest, and starts from the top for another document', async () => {
    const spacerPx = () => [...document.querySelectorAll('.flows-panel [data-spacer]')].reduce((h, el) => h + parseFloat((el as HTMLElement).style.height), 0);
    useDoc.getState().replaceDoc(manyFlows('one', 300));
    render(<Inspector />);
    await frame();
    const first = cards().length;
    expect(first).toBeGreaterThan(0);
    expect(first).toBeLessThan(300);
    expect(cards().map((c) => c.textContent!.match(/Flow \d+/)![0])).toEqual(Array.from({ length: first }, (_, i) => `Flow ${i}`));
    expect(spacerPx()).toBe((300 - first) * 120);
    act(() => useDoc.getState().replaceDoc(manyFlows('two', 200)));
    await frame();
    expect(cards()[0].textContent).toContain('Flow 0');
    expect(spacerPx()).toBe((200 - cards().length) * 120);
  });
});
