import { describe, expect, it, vi } from 'vitest';
import type { Document, Edge } from '@vantrel/document';
import { commitEdit, editorRecord, inlineEditorWidth } from './editorRecord';
import { canvasEntries, itemEntries, webLink } from './menuItems';
import { keepInWindow } from './menuPlacement';

const base = (parts: Partial<Document> = {}): Document =>
  ({ docVersion: 1, id: 'd', name: '', nodes: {}, edges: {}, meta: { createdAt: '', modifiedAt: '' }, ...parts }) as Document;

const edgeDoc = (e: Partial<Edge>) =>
  base({
    nodes: { a: { type: 'server', label: 'A', x: 0, y: 0 }, b: { type: 'server', label: 'B', x: 300, y: 0 } },
    edges: { e: { from: 'a', to: 'b', fromSide: 'right', toSide: 'left', ...e } },
  });

const labels = (d: Document, kind: 'edge' | 'node', id = kind === 'edge' ? 'e' : 'a') =>
  itemEntries(d, { kind, id })!.map((x) => x.label);

/** Applies a menu entry's patch the way the store's applyPatch does. */
function applyEntry(d: Document, label: string): Document {
  const en = itemEntries(d, { kind: 'edge', id: 'e' })!.find((x) => x.label.startsWith(label))!;
  if (en.cmd.do !== 'patch') throw new Error('not a patch');
  const e: Record<string, unknown> = { ...d.edges.e };
  for (const [k, v] of Object.entries(en.cmd.patch)) {
    if (v === undefined) delete e[k];
    else e[k] = v;
  }
  return { ...d, edges: { e: e as Edge } };
}

describe('edge menu cycles', () => {
  it('cycles the arrowheads one-way → both → none → one-way', () => {
    let d = edgeDoc({});
    const seen: string[] = [];
    for (let i = 0; i < 3; i++) {
      seen.push(labels(d, 'edge').find((l) => l.startsWith('Arrowheads'))!);
      d = applyEntry(d, 'Arrowheads');
    }
    expect(seen).toEqual(['Arrowheads: → one-way', 'Arrowheads: ↔ both', 'Arrowheads: — none']);
    expect('dir' in d.edges.e).toBe(false);
  });

  it('cycles the shape and stores no curve for orthogonal', () => {
    let d = edgeDoc({});
    const seen: string[] = [];
    for (let i = 0; i < 3; i++) {
      seen.push(labels(d, 'edge').find((l) => l.startsWith('Shape'))!);
      d = applyEntry(d, 'Shape');
    }
    expect(seen).toEqual(['Shape: orthogonal → curved', 'Shape: curved → straight', 'Shape: straight → orthogonal']);
    expect('curve' in d.edges.e).toBe(false);
  });

  it.each([
    [{}, false],
    [{ points: [] }, false],
    [{ via: { x: 1, y: 1 } }, true],
    [{ points: [{ x: 1, y: 1 }] }, true],
  ])('offers Reset route for %j: %s', (e, shown) => {
    expect(labels(edgeDoc(e), 'edge').includes('Reset route')).toBe(shown);
  });

  it('lists the edge items in order', () => {
    expect(labels(edgeDoc({ animated: true, style: 'dashed' }), 'edge')).toEqual([
      'Copy',
      'Cut',
      'Edit label',
      'Duplicate arrow',
      'Reverse direction ⇆',
      'Stop flow animation',
      'Arrowheads: → one-way',
      'Shape: orthogonal → curved',
      'Make solid',
    ]);
  });
});

describe('node links', () => {
  it.each([
    ['https://x.example/run', true],
    ['http://x.example', true],
    ['javascript:alert(1)', false],
    ['mailto:a@b.c', false],
    ['', false],
    ['not a url', false],
  ])('%s is a web link: %s', (v, ok) => expect(webLink(v) !== null).toBe(ok));

  it('offers only the https runbook of a node with an empty repo', () => {
    const d = base({ nodes: { a: { type: 'server', label: 'A', x: 0, y: 0, links: { repo: '', runbook: 'https://r.example' } } } });
    expect(labels(d, 'node')).toEqual(['Copy', 'Cut', 'Rename', 'Duplicate', 'Open runbook ↗', 'Dashed border (planned)']);
  });
});

describe('canvas menu', () => {
  it('offers no whole-diagram copy on an empty document, paste only with a clipboard', () => {
    expect(canvasEntries(base(), false).map((e) => e.label)).toEqual(['Add note here', 'Add box here', 'Fit view']);
    expect(canvasEntries(base(), true)[0].label).toBe('Paste here');
  });

  it('counts nodes, edges, notes and boxes', () => {
    const d = { ...edgeDoc({}), texts: { t: { x: 0, y: 0, text: 'n' } } };
    expect(canvasEntries(d, false).map((e) => e.label)).toContain('Copy entire diagram (4 items)');
  });
});

describe('inline editor', () => {
  it.each([
    ['', 1, 90],
    ['abc', 1, 90],
    ['a'.repeat(20), 1, 180],
    ['a'.repeat(20), 0.2, 90],
    ['a'.repeat(100), 1, 480],
    ['short\n' + 'a'.repeat(20), 2, 360],
  ])('width of %j at zoom %d is %d', (t, z, w) => expect(inlineEditorWidth(t, z)).toBeCloseTo(w, 9));

  it('places the edge-label editor on the drawn label of a curved edge, shifted by its offset', () => {
    const d = edgeDoc({ curve: 'curved', label: 'x', labelOffset: { x: 10, y: -20 } });
    const r = editorRecord(d, { kind: 'edgeLabel', id: 'e' }, { x: 100, y: 50, z: 2 })!;
    expect([r.left, r.top]).toEqual([100 + 234.5 * 2, 50 + 30 * 2 - 15]);
  });

  it('has no record for an item that is gone', () => {
    expect(editorRecord(base(), { kind: 'node', id: 'a' }, { x: 0, y: 0, z: 1 })).toBeNull();
  });

  const acts = () => ({
    snapshot: vi.fn(),
    renameNode: vi.fn(),
    setEdgeLabel: vi.fn(),
    setBoxLabel: vi.fn(),
    setText: vi.fn(),
  });

  it.each([
    ['A ', 0],
    ['   ', 0],
    ['A\nB', 1],
  ])('renaming node A to %j takes %d steps', (t, steps) => {
    const a = acts();
    commitEdit(edgeDoc({}), { kind: 'node', id: 'a' }, t, a);
    expect(a.snapshot).toHaveBeenCalledTimes(steps);
    expect(a.renameNode).toHaveBeenCalledTimes(steps);
  });

  it('clears an edge label in one step, and writes a note without a step of its own', () => {
    const a = acts();
    commitEdit(edgeDoc({ label: 'old' }), { kind: 'edgeLabel', id: 'e' }, '', a);
    expect(a.snapshot).toHaveBeenCalledTimes(1);
    expect(a.setEdgeLabel).toHaveBeenCalledWith('e', '');
    const b = acts();
    commitEdit(base({ texts: { t: { x: 0, y: 0, text: '' } } }), { kind: 'text', id: 't' }, 'hi', b);
    expect(b.snapshot).not.toHaveBeenCalled();
    expect(b.setText).toHaveBeenCalledWith('t', 'hi');
  });
});

describe('keepInWindow', () => {
  const win = { w: 1440, h: 900 };
  it.each([
    ['fits where it is', { x: 100, y: 100 }, { x: 100, y: 100 }],
    ['past the right edge', { x: 1300, y: 100 }, { x: 1440 - 220 - 4, y: 100 }],
    ['past the bottom', { x: 100, y: 700 }, { x: 100, y: 900 - 340 - 4 }],
    ['above and left of the window', { x: -20, y: -5 }, { x: 4, y: 4 }],
  ])('%s', (_, at, expected) => {
    expect(keepInWindow(at, { w: 220, h: 340 }, win)).toEqual(expected);
  });

  it('keeps the top-left corner in view when the menu is taller than the window', () => {
    expect(keepInWindow({ x: 10, y: 500 }, { w: 220, h: 1200 }, win)).toEqual({ x: 10, y: 4 });
  });
});
