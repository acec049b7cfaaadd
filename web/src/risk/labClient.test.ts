import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { registerPack } from '../catalog';
import { PACK as AWS } from '../catalog/packs/aws';
import { makeDoc, node, edge } from '../store/testDoc';
import { useDoc } from '../store/useDoc';
import { INITIAL_LAB, useUi } from '../store/useUi';
import { LAB_API } from './labApi';
import { closeLab, labControl, openLab, POLL_MS, startLabRun, stopLabRun } from './labClient';

interface Call {
  path: string;
  method: string;
  body?: string;
  contentType: string | null;
}

type Answer = { status?: number; body?: unknown; text?: string } | 'unreachable';

/** A fake agent: answers by path from `answers` (a function may hold a reply back), records calls. */
function fakeAgent(answers: Record<string, Answer | (() => Promise<Answer>)>) {
  const calls: Call[] = [];
  vi.stubGlobal('fetch', async (url: string, init: RequestInit) => {
    const path = url.slice(LAB_API.length);
    calls.push({ path, method: init.method ?? 'GET', body: init.body as string | undefined, contentType: new Headers(init.headers).get('Content-Type') });
    const a = answers[path];
    const answer = typeof a === 'function' ? await a() : (a ?? { status: 404, body: { error: 'no' } });
    if (answer === 'unreachable') throw new TypeError('Failed to fetch');
    return new Response(answer.text ?? JSON.stringify(answer.body ?? {}), { status: answer.status ?? 200 });
  });
  return calls;
}

const statsOf = (ok: number) => ({
  running: true,
  elapsedSec: ok,
  nodes: [{ node: 'a', label: 'A', role: 'generator', up: true, ok, shed: 0, down: 0, downstreamFail: 0, p95Ms: 10, ownP95Ms: 0, slots: 0, inflight: 0, queued: 0, queueMax: 0 }],
});

/** Lets pending promise callbacks (fetch replies) run. */
const settle = () => vi.advanceTimersByTimeAsync(0);
const paths = (calls: Call[]) => calls.map((c) => c.path);

beforeEach(() => {
  registerPack(AWS);
  vi.useFakeTimers();
  useUi.setState({ lab: INITIAL_LAB });
  useDoc.getState().replaceDoc(
    makeDoc({ nodes: { a: node(0, 0, { type: 'user' }), q: node(200, 0, { type: 'aws.sqs', label: 'jobs' }) }, edges: { e: edge('a', 'q') } }),
  );
});
afterEach(() => {
  closeLab();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('opening the lab', () => {
  it('without an agent shows the panel not connected and sends no run', async () => {
    const calls = fakeAgent({ '/health': 'unreachable' });
    await openLab();
    expect(useUi.getState().lab).toMatchObject({ open: true, connected: false });
    expect(paths(calls)).toEqual(['/health']);
  });

  it('with an agent sends the run copy with generic kinds, then polls every second', async () => {
    const calls = fakeAgent({ '/health': { body: { ok: true } }, '/run': { body: { ok: true } }, '/stats': { body: statsOf(5) } });
    await openLab();
    expect(useUi.getState().lab).toMatchObject({ open: true, connected: true, running: true });
    const run = JSON.parse(calls[1].body!);
    expect(run.durationSec).toBe(0);
    expect(run.doc.nodes.q).toMatchObject({ type: 'queue', label: 'jobs' }); // never the pack key
    expect(run.doc.nodes.a.type).toBe('user');
    await vi.advanceTimersByTimeAsync(POLL_MS);
    expect(paths(calls)).toEqual(['/health', '/run', '/stats']);
    expect(calls.every((c) => c.contentType === 'application/json')).toBe(true);
    expect(useUi.getState().lab.stats.get('a')?.ok).toBe(5);
    expect(useUi.getState().lab.history).toHaveLength(1);
  });

  it('closed and reopened sends /health and /run again and keeps the earlier history', async () => {
    const calls = fakeAgent({ '/health': {}, '/run': {}, '/stats': { body: statsOf(5) } });
    await openLab();
    await vi.advanceTimersByTimeAsync(2 * POLL_MS);
    closeLab();
    await vi.advanceTimersByTimeAsync(3 * POLL_MS); // no polling while closed
    expect(useUi.getState().lab).toMatchObject({ open: false, connected: true, running: true });
    await openLab();
    expect(paths(calls)).toEqual(['/health', '/run', '/stats', '/stats', '/health', '/run']);
    expect(useUi.getState().lab.history).toHaveLength(2);
  });

  it.each([
    ['during the health check', '/health'],
    ['during the run request', '/run'],
  ])('closed %s starts no run and no polling', async (_, held) => {
    let release!: () => void;
    const gate = new Promise<Answer>((r) => (release = () => r({ body: {} })));
    const calls = fakeAgent({ '/health': {}, '/run': {}, '/stats': { body: statsOf(1) }, [held]: () => gate });
    const opening = openLab();
    await settle();
    closeLab();
    release();
    await opening;
    await vi.advanceTimersByTimeAsync(3 * POLL_MS);
    expect(paths(calls)).toEqual(held === '/health' ? ['/health'] : ['/health', '/run']);
    expect(useUi.getState().lab).toMatchObject({ open: false, running: false });
  });
});

describe('polling', () => {
  it.each([
    ['a status that is not 2xx', { status: 500, body: { error: 'boom' } }],
    ['a body that is not JSON', { text: 'not json' }],
    ['a reply without nodes', { body: { running: true, elapsedSec: 3 } }],
    ['an agent that went away', 'unreachable' as const],
  ])('turns to not connected and stops on %s', async (_, answer) => {
    const calls = fakeAgent({ '/health': {}, '/run': {}, '/stats': answer });
    await openLab();
    useUi.getState().setLab({ rates: new Map([['a', 3]]) });
    await vi.advanceTimersByTimeAsync(POLL_MS);
    expect(useUi.getState().lab).toMatchObject({ open: true, connected: false, running: false, rates: new Map() });
    await vi.advanceTimersByTimeAsync(3 * POLL_MS);
    expect(paths(calls).filter((p) => p === '/stats')).toHaveLength(1);
  });

  it('ignores a slow success that arrives after a failed poll stopped polling', async () => {
    let replies = 0;
    let releaseSlow!: () => void;
    fakeAgent({
      '/health': {},
      '/run': {},
      '/stats': () => {
        replies++;
        if (replies === 1) return new Promise<Answer>((r) => (releaseSlow = () => r({ body: statsOf(9) })));
        return Promise.resolve({ status: 503 });
      },
    });
    await openLab();
    await vi.advanceTimersByTimeAsync(POLL_MS); // the first poll hangs
    await vi.advanceTimersByTimeAsync(POLL_MS); // the second fails and stops polling
    expect(useUi.getState().lab.connected).toBe(false);
    releaseSlow();
    await settle();
    expect(useUi.getState().lab).toMatchObject({ connected: false, running: false, stats: new Map() });
  });

  it('goes on after Stop run, which shows the run stopped', async () => {
    const calls = fakeAgent({ '/health': {}, '/run': {}, '/stop': {}, '/stats': { body: { ...statsOf(2), running: false } } });
    await openLab();
    await stopLabRun();
    expect(calls[2]).toMatchObject({ path: '/stop', method: 'POST', body: '{}' });
    expect(useUi.getState().lab.running).toBe(false);
    await vi.advanceTimersByTimeAsync(2 * POLL_MS);
    expect(paths(calls).filter((p) => p === '/stats')).toHaveLength(2);
    expect(useUi.getState().lab).toMatchObject({ connected: true, running: false });
  });

  it('a new run after a stop keeps the history and restarts polling', async () => {
    fakeAgent({ '/health': {}, '/run': {}, '/stop': {}, '/stats': { body: statsOf(2) } });
    await openLab();
    await vi.advanceTimersByTimeAsync(2 * POLL_MS);
    await stopLabRun();
    await startLabRun();
    expect(useUi.getState().lab).toMatchObject({ running: true, stats: new Map() });
    expect(useUi.getState().lab.history).toHaveLength(2);
  });

  it('a failed run start shows not connected', async () => {
    fakeAgent({ '/health': {}, '/run': { status: 400, body: { error: 'bad doc' } } });
    await openLab();
    expect(useUi.getState().lab).toMatchObject({ open: true, connected: false, running: false });
  });
});

describe('labControl', () => {
  const cases: [Parameters<typeof labControl>, object][] = [
    [['n1', 'degrade', 4], { nodeId: 'n1', action: 'degrade', factor: 4 }],
    [['n1', 'kill'], { nodeId: 'n1', action: 'kill' }],
    [['n1', 'restore'], { nodeId: 'n1', action: 'restore' }],
    [['n1', 'undegrade'], { nodeId: 'n1', action: 'undegrade' }],
  ];
  it.each(cases)('%j posts %j to /ctl', async (args, body) => {
    const calls = fakeAgent({ '/ctl': {} });
    await labControl(...args);
    expect(calls).toHaveLength(1);
    expect(calls[0].method).toBe('POST');
    expect(JSON.parse(calls[0].body!)).toStrictEqual(body);
  });

  it('fails silently and changes nothing', async () => {
    fakeAgent({ '/ctl': 'unreachable' });
    const before = useUi.getState().lab;
    await expect(labControl('n1', 'kill')).resolves.toBeUndefined();
    expect(useUi.getState().lab).toBe(before);
  });
});
