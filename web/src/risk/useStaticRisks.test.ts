// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, renderHook } from '@testing-library/react';
import { edge, makeDoc, node, putRecords, removeRecords } from '../store/testDoc';
import { staticRisks } from './staticRisks';
import { useStaticRisks } from './useStaticRisks';

// An api on a single database: a single point of failure until the edge goes.
const linked = makeDoc({ nodes: { api: node(0, 0), db: node(300, 0, { type: 'database' }) }, edges: { e: edge('api', 'db') } });
const unlinked = { ...linked, edges: removeRecords(linked.edges, ['e']) };

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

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

  it('runs the rules in tasks of their own, and a newer edit during the run is the one shown', async () => {
    const frames: FrameRequestCallback[] = [];
    vi.spyOn(window, 'requestAnimationFrame').mockImplementation((cb) => frames.push(cb));
    // A clock that jumps a second at each read: every task runs one step of the rules.
    let clock = 0;
    vi.spyOn(performance, 'now').mockImplementation(() => (clock += 1000));
    // Maps of its own, whose findings no earlier test has asked for.
    const start = makeDoc({ nodes: { ...linked.nodes }, edges: { ...linked.edges } });
    const unlinked = { ...start, edges: removeRecords(start.edges, ['e']) };
    const { result, rerender } = renderHook(({ d }) => useStaticRisks(d), { initialProps: { d: start } });
    const before = result.current;
    rerender({ d: unlinked });
    await act(async () => {
      frames.shift()!(0);
      await new Promise((ok) => setTimeout(ok, 0));
      await new Promise((ok) => setTimeout(ok, 0));
    });
    // Still running: the edit is shown with the findings it had.
    expect(result.current).toBe(before);
    const relinked = { ...unlinked, edges: putRecords(unlinked.edges, [['e2', edge('api', 'db')]]) };
    rerender({ d: relinked });
    await act(() => new Promise((ok) => setTimeout(ok, 50)));
    expect(frames).toHaveLength(0);
    expect(result.current).toEqual(staticRisks({ ...relinked, nodes: { ...relinked.nodes }, edges: { ...relinked.edges } }));
    expect(result.current.map((f) => f.id)).toEqual(['spof:db']);
  });

  it('checks another document at once', () => {
    const { result, rerender } = renderHook(({ d }) => useStaticRisks(d), { initialProps: { d: unlinked } });
    rerender({ d: makeDoc({ nodes: { ...linked.nodes }, edges: { ...linked.edges } }) });
    expect(result.current.map((f) => f.id)).toEqual(['spof:db']);
  });
});
