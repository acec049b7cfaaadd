// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import type { Node } from '@vantrel/document';
import { makeDoc } from '../store/testDoc';
import { useDoc } from '../store/useDoc';
import { useUi } from '../store/useUi';
import { Inspector } from './Inspector';
import { registerPack, unregisterPack } from '../catalog';

const NODE_PATTERN_KEYS = ['autoscale', 'replicated', 'sharded', 'stateless', 'multi-region', 'leader-elected', 'canary', 'standby'];

function open(node: Partial<Node> = {}) {
  useDoc.getState().replaceDoc(makeDoc({ nodes: { n1: { type: 'server', label: 'api', x: 16, y: 24, ...node } as Node } }));
  useDoc.getState().select({ kind: 'node', id: 'n1' });
  render(<Inspector />);
}

const stored = () => useDoc.getState().doc.nodes.n1;
const steps = () => useDoc.getState().past.length;
const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
const numberField = (label: string) => screen.getByText(label, { selector: '.num-field span' }).nextElementSibling as HTMLInputElement;
const type = (el: HTMLElement, value: string) => fireEvent.change(el, { target: { value } });

beforeEach(() => useUi.setState({ lab: { ...useUi.getState().lab, open: false }, diffView: null }));
afterEach(cleanup);

describe('node form storage rules', () => {
  it.each([
    ['100', undefined],
    ['55', 0.55],
    ['20', 0.2],
  ])('opacity slider at %s stores %s', (value, opacity) => {
    open({ opacity: 0.5 });
    const slider = field('opacity');
    fireEvent.pointerDown(slider);
    type(slider, value);
    expect(stored().opacity).toBe(opacity);
    expect('opacity' in stored()).toBe(opacity !== undefined);
    expect(steps()).toBe(1);
  });

  it('keeps the typed width while focused and stores it clamped, the default as absent', () => {
    open({ w: 200 });
    const w = numberField('w');
    fireEvent.focus(w);
    const cases: Array<[string, number | undefined]> = [['500', 480], ['1', 48], ['15', 48], ['150', undefined], ['', 48]];
    for (const [text, width] of cases) {
      type(w, text);
      expect(w.value).toBe(text);
      expect(stored().w).toBe(width);
    }
    type(w, '1e400');
    expect(stored().w).toBe(48);
    fireEvent.blur(w);
    expect(w.value).toBe('48');
    expect(steps()).toBe(1);
  });

  it('clamps the height into 40–340 and resets both sizes with one step', () => {
    open();
    const h = numberField('h');
    fireEvent.focus(h);
    type(h, '999');
    expect(stored().h).toBe(340);
    fireEvent.click(screen.getByTitle('reset to default size'));
    expect(stored()).not.toHaveProperty('h');
    expect(screen.queryByTitle('reset to default size')).toBeNull();
    expect(steps()).toBe(2);
  });

  it('moves the node from the position fields, an emptied field counting as 0', () => {
    open();
    const x = numberField('x');
    fireEvent.focus(x);
    type(x, '-40');
    expect([stored().x, stored().y]).toEqual([-40, 24]);
    type(x, '');
    expect(stored().x).toBe(0);
    expect(steps()).toBe(1);
  });

  it('appends patterns in order, refuses a ninth and still records its step', () => {
    open({ patterns: NODE_PATTERN_KEYS.slice(0, 7) });
    fireEvent.click(screen.getByRole('button', { name: /Backups \/ PITR/ }));
    expect(stored().patterns).toEqual([...NODE_PATTERN_KEYS.slice(0, 7), 'backup']);
    fireEvent.click(screen.getByRole('button', { name: /Warm standby/ }));
    expect(stored().patterns).toHaveLength(8);
    expect(stored().patterns).not.toContain('standby');
    expect(steps()).toBe(2);
  });

  it('removes the patterns member with its last pattern', () => {
    open({ patterns: ['canary'] });
    const toggle = screen.getByRole('button', { name: /Canary deploys/ });
    expect(toggle.className).toContain('pat-toggle-on');
    fireEvent.click(toggle);
    expect(stored()).not.toHaveProperty('patterns');
  });

  it('resets a measured contract value back to the preset default with "↺"', () => {
    open({ contract: { replicas: { value: 3, prov: 'measured', source: 'labrun:vostrik' } } });
    const row = () => field('replicas').closest('.contract-row')!;
    expect(row().querySelector('.badge')!.className).toBe('badge badge-measured');
    fireEvent.click(screen.getByTitle('reset to pack preset'));
    expect(stored()).not.toHaveProperty('contract');
    expect(row().querySelector('.badge')!.textContent).toBe('preset');
    expect(field('replicas').value).toBe('1');
    expect(screen.queryByTitle('reset to pack preset')).toBeNull();
    expect(steps()).toBe(1);
  });

  it('turns a moved contract slider into an assumption with one step per press', () => {
    open();
    const slider = field('service time p95');
    expect(slider.value).toBe('40');
    fireEvent.pointerDown(slider);
    type(slider, '120');
    type(slider, '130');
    expect(stored().contract).toEqual({ serviceTimeMs: { value: 130, prov: 'assumed' } });
    expect(steps()).toBe(1);
    expect(screen.getByText(/^amber = declared assumption/).textContent).toBe(
      'amber = declared assumption. verdicts will be caveated by 1 assumption until measured data replaces them.',
    );
  });

  it.each([
    ['service time p95', ['120', '121', '122', '123']],
    ['opacity', ['60', '65', '70', '75']],
  ])('the %s slider records one undo step per gesture, by pointer or by keyboard', (label, values) => {
    open();
    const slider = field(label);
    const value = () => (label === 'opacity' ? String(Math.round((stored().opacity ?? 1) * 100)) : String(stored().contract?.serviceTimeMs?.value));
    fireEvent.pointerDown(slider);
    fireEvent.pointerUp(slider);
    expect(steps()).toBe(0);
    fireEvent.pointerDown(slider);
    type(slider, values[0]);
    fireEvent.pointerUp(slider);
    fireEvent.keyDown(slider, { key: 'ArrowRight' });
    type(slider, values[1]);
    fireEvent.keyUp(slider, { key: 'ArrowRight' });
    // A held key repeats its key-down: still one gesture.
    fireEvent.keyDown(slider, { key: 'ArrowRight' });
    type(slider, values[2]);
    fireEvent.keyDown(slider, { key: 'ArrowRight', repeat: true });
    type(slider, values[3]);
    fireEvent.keyUp(slider, { key: 'ArrowRight' });
    expect(steps()).toBe(3);
    act(() => useDoc.getState().undo());
    expect(value()).toBe(values[1]);
    act(() => useDoc.getState().undo());
    expect(value()).toBe(values[0]);
  });

  it('recomputes the node findings when an icon pack registers or goes', () => {
    const pack = { id: 'formpack', name: 'Form pack', icons: [{ key: 'formpack.db', label: 'Pack DB', category: 'Databases', behavesAs: 'database', svg: '<path d="M4 4h16"/>', syn: [] }] };
    useDoc.getState().replaceDoc(
      makeDoc({
        nodes: { api: { type: 'server', label: 'api', x: 0, y: 0 }, n1: { type: 'formpack.db', label: 'db', x: 300, y: 0 } } as Record<string, Node>,
        edges: { e: { from: 'api', to: 'n1', fromSide: 'right', toSide: 'left' } },
      }),
    );
    useDoc.getState().select({ kind: 'node', id: 'n1' });
    render(<Inspector />);
    expect(screen.queryByText(/^RISKS/)).toBeNull();
    try {
      act(() => registerPack(pack));
      expect(screen.getByText('RISKS — 1 FINDING')).toBeTruthy();
    } finally {
      act(() => unregisterPack('formpack'));
    }
    expect(screen.queryByText(/^RISKS/)).toBeNull();
  });

  it('removes links altogether once every link is cleared, and trims what is stored', () => {
    open({ links: { repo: 'https://git.example/api', runbook: 'javascript:alert(1)' } });
    const [repo, , runbook] = screen.getAllByPlaceholderText('https://…');
    fireEvent.focus(repo);
    type(repo, 'https://git.example/api2  ');
    expect(stored().links).toEqual({ repo: 'https://git.example/api2', runbook: 'javascript:alert(1)' });
    type(repo, '');
    type(runbook, '  ');
    expect(stored()).not.toHaveProperty('links');
  });

  it('offers chips only for http and https links, opened without opener or referrer', () => {
    open({ links: { repo: 'https://git.example/api', dashboard: 'javascript:alert(1)', docs: 'http://docs.local' } });
    const chips = [...document.querySelectorAll('a.link-chip')] as HTMLAnchorElement[];
    expect(chips.map((a) => [a.textContent, a.getAttribute('href'), a.target, a.rel])).toEqual([
      ['repository ↗', 'https://git.example/api', '_blank', 'noopener noreferrer'],
      ['docs ↗', 'http://docs.local/', '_blank', 'noopener noreferrer'],
    ]);
  });

  it('keeps the previous label for a cleared label field and shows it again on leaving', () => {
    open();
    const label = field('component label');
    fireEvent.focus(label);
    type(label, 'orders ');
    expect(stored().label).toBe('orders ');
    type(label, '   ');
    expect(label.value).toBe('   ');
    expect(stored().label).toBe('orders ');
    fireEvent.blur(label);
    expect(label.value).toBe('orders ');
    expect(steps()).toBe(1);
  });

  it('stores owner, runtime and purpose, each blank one as absent', () => {
    open();
    const owner = screen.getByPlaceholderText('owning team / person');
    fireEvent.focus(owner);
    type(owner, 'payments team');
    type(field('runtime'), 'Go');
    expect(stored()).toMatchObject({ owner: 'payments team', runtime: 'Go' });
    type(owner, ' ');
    type(field('runtime'), '—');
    const purpose = field('purpose');
    fireEvent.focus(purpose);
    type(purpose, 'Writes orders');
    type(purpose, '  ');
    expect(stored()).not.toHaveProperty('owner');
    expect(stored()).not.toHaveProperty('runtime');
    expect(stored()).not.toHaveProperty('notes');
  });

  it('stores colour, style and type as one step each, the defaults as absent', () => {
    open({ color: 'red', style: 'dashed' });
    expect(screen.getByTitle('red').className).toBe('swatch swatch-on');
    fireEvent.click(screen.getByTitle('default'));
    fireEvent.click(screen.getByText('── solid'));
    type(field('component type'), 'cache');
    expect(stored()).not.toHaveProperty('color');
    expect(stored()).not.toHaveProperty('style');
    expect(stored().type).toBe('cache');
    expect(steps()).toBe(3);
  });
});

describe('node form layout', () => {
  it('shows a client only its baseline traffic, without runtime, purpose or patterns', () => {
    open({ type: 'browser' });
    expect([...document.querySelectorAll('.contract-row input')].map((i) => i.getAttribute('aria-label'))).toEqual(['baseline traffic']);
    expect(screen.queryByLabelText('runtime')).toBeNull();
    expect(screen.queryByLabelText('purpose')).toBeNull();
    expect(screen.queryByText('OPERATIONAL PATTERNS')).toBeNull();
  });

  it('keeps an unloaded pack type selected as itself, not as the first entry', () => {
    open({ type: 'aws.sqs' });
    const select = field('component type') as unknown as HTMLSelectElement;
    expect(select.value).toBe('aws.sqs');
    expect(document.querySelector('.insp-sub')!.textContent).toBe('? · aws.sqs');
  });

  it('follows the catalogue when the pack of its type loads and goes while the form is open', () => {
    open({ type: 'testpack.thing' });
    const pack = { id: 'testpack', name: 'Test pack', icons: [{ key: 'testpack.thing', label: 'Thing', category: 'Test things', svg: '<path d="M4 4h16"/>', syn: [] }] };
    try {
      act(() => registerPack(pack));
      expect(document.querySelector('.insp-sub')!.textContent).toBe('Test things · Thing');
      expect(document.querySelector('.insp-head .insp-icon')).not.toBeNull();
      expect(screen.getByRole('option', { name: 'Thing' })).toBeTruthy();
    } finally {
      act(() => unregisterPack('testpack'));
    }
    expect(document.querySelector('.insp-sub')!.textContent).toBe('? · testpack.thing');
  });

  it('lists the findings that target the node, not clickable', () => {
    open({ notes: 'charges the card, writes the order and publishes OrderPlaced' });
    const section = screen.getByText('RISKS — 2 FINDINGS').parentElement!;
    const rows = [...section.querySelectorAll('.risk-row')];
    expect(rows.map((r) => [r.className, r.querySelector('.risk-dot')!.className, r.querySelector('.risk-title')!.textContent])).toEqual([
      ['risk-row', 'risk-dot risk-dot-critical', 'Charges without idempotency'],
      ['risk-row', 'risk-dot risk-dot-warning', 'Dual-write pattern'],
    ]);
    expect(rows[0].getAttribute('role')).toBeNull();
  });

  it('shows no risk section for a node without findings', () => {
    open();
    expect(screen.queryByText(/^RISKS/)).toBeNull();
  });

  it('deletes the node with "Delete node"', () => {
    open();
    fireEvent.click(screen.getByText('Delete node'));
    expect(useDoc.getState().doc.nodes).toEqual({});
    expect(document.querySelector('.inspector')!.getAttribute('data-route')).toBe('document');
  });
});

describe('inspector routing', () => {
  it('shows the document route once a selected node vanishes under a peer\'s change', () => {
    open();
    expect(document.querySelector('.node-inspector')).not.toBeNull();
    const { doc } = useDoc.getState();
    act(() => useDoc.setState({ doc: { ...doc, nodes: {} } }));
    expect(document.querySelector('.node-inspector')).toBeNull();
  });

  it('gives way to the lab panel while it is open and comes back when it closes', () => {
    open();
    act(() => useUi.getState().setLab({ open: true }));
    expect(document.querySelector('.node-inspector')).toBeNull();
    act(() => useUi.getState().setLab({ open: false }));
    expect(document.querySelector('.node-inspector')).not.toBeNull();
  });
});
