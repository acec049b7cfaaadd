// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import type { Document } from '@vantrel/document';
import { registerPack, unregisterPack } from '../catalog';
import { edge, makeDoc, node, putRecords, removeRecords } from '../store/testDoc';
import { useRiskMarks } from './useRiskMarks';

// A pack database behind a service: a single-instance stateful store only while the pack says so.
const pack = {
  id: 'riskpack',
  name: 'Risk pack',
  icons: [{ key: 'riskpack.db', label: 'Pack DB', category: 'Databases', behavesAs: 'database', svg: '<path d="M4 4h16"/>', syn: [] }],
};
const doc: Document = makeDoc({
  nodes: { api: node(0, 0), db: node(300, 0, { type: 'riskpack.db' }) },
  edges: { e: edge('api', 'db') },
});

describe('useRiskMarks', () => {
  it("draws the store's edit of the graph with the marks it had, and the new marks a task after the frame", async () => {
    const single = makeDoc({ nodes: { api: node(0, 0), db: node(300, 0, { type: 'database' }) }, edges: { e: edge('api', 'db') } });
    const { result, rerender } = renderHook(({ d }) => useRiskMarks(d), { initialProps: { d: single } });
    const before = result.current;
    expect(before.get('db')).toEqual({ severity: 'critical', count: 1 });
    const unlinked = { ...single, edges: removeRecords(single.edges, ['e']) };
    rerender({ d: unlinked });
    expect(result.current).toBe(before);
    await act(() => new Promise((ok) => setTimeout(ok, 50)));
    expect(result.current.get('db')).toBeUndefined();
    // A move alone keeps the marks at once.
    const moved = { ...unlinked, nodes: putRecords(unlinked.nodes, [['api', node(40, 0)]]) };
    const settled = result.current;
    rerender({ d: moved });
    expect(result.current).toBe(settled);
    // Another document is checked at once.
    rerender({ d: { ...single, id: 'doc-2' } });
    expect(result.current.get('db')).toEqual({ severity: 'critical', count: 1 });
  });

  it('draws another document with its own marks at once', () => {
    const single = makeDoc({ nodes: { api: node(0, 0), db: node(300, 0, { type: 'database' }) }, edges: { e: edge('api', 'db') } });
    const { result, rerender } = renderHook(({ d }) => useRiskMarks(d), { initialProps: { d: { ...single, id: 'other', edges: {} } } });
    expect(result.current.get('db')).toBeUndefined();
    rerender({ d: single });
    expect(result.current.get('db')).toEqual({ severity: 'critical', count: 1 });
  });

  it('recomputes when a pack registers or goes, with the same document', () => {
    const { result } = renderHook(() => useRiskMarks(doc));
    expect(result.current.get('db')).toBeUndefined();
    try {
      act(() => registerPack(pack));
      expect(result.current.get('db')).toEqual({ severity: 'critical', count: 1 });
    } finally {
      act(() => unregisterPack('riskpack'));
    }
    expect(result.current.get('db')).toBeUndefined();
  });
});
