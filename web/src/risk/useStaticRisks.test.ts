// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import { edge, makeDoc, node, removeRecords } from '../store/testDoc';
import { staticRisks } from './staticRisks';
import { useStaticRisks } from './useStaticRisks';

// An api on a single database: a single point of failure until the edge goes.
const linked = makeDoc({ nodes: { api: node(0, 0), db: node(300, 0, { type: 'database' }) }, edges: { e: edge('api', 'db') } });
const unlinked = { ...linked, edges: removeRecords(linked.edges, ['e']) };

afterEach(() => vi.restoreAllMocks());

describe('useStaticRisks', () => {
  it("shows the store's edit of the graph with the findings it had, in views mounted since too, until a task after the next frame", async () => {
    const frames: FrameRequestCallback[] = [];
    vi.spyOn(window, 'requestAnimationFrame').mockImplementation((cb) => frames.push(cb));
    const bar = renderHook(({ d }) => useStaticRisks(d), { initialProps: { d: linked } });
    const before = bar.result.current;
    expect(before.map((f) => f.id)).toEqual(['spof:db']);

    bar.rerender({ d: unlinked });
    // A panel that mounts with the edit (the document sheet after a delete) shows the same list.
    const sheet = renderHook(() => useStaticRisks(unlinked));
    expect(bar.result.current).toBe(before);
    expect(sheet.result.current).toBe(before);
    await act(() => new Promise((ok) => setTimeout(ok, 20)));
    expect(sheet.result.current).toBe(before);

    expect(frames).toHaveLength(1);
    await act(async () => {
      frames[0](performance.now());
      await new Promise((ok) => setTimeout(ok, 20));
    });
    expect(bar.result.current).toEqual([]);
    expect(sheet.result.current).toBe(bar.result.current);
    expect(bar.result.current).toBe(staticRisks(unlinked));
  });

  it('checks another document at once', () => {
    const { result, rerender } = renderHook(({ d }) => useStaticRisks(d), { initialProps: { d: unlinked } });
    rerender({ d: makeDoc({ nodes: { ...linked.nodes }, edges: { ...linked.edges } }) });
    expect(result.current.map((f) => f.id)).toEqual(['spof:db']);
  });
});
