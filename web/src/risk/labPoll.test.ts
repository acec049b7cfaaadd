import { describe, expect, it } from 'vitest';
import { INITIAL_LAB, type LabNodeStats, type LabState } from '../store/useUi';
import { applyStatsReply, HISTORY_MAX, NO_POLL_MEMORY, type LabStatsReply, type PollMemory } from './labPoll';

const entry = (node: string, extra: Partial<LabNodeStats> = {}): LabNodeStats => ({
  node, label: node, role: 'service', up: true, ok: 0, shed: 0, down: 0, downstreamFail: 0,
  p95Ms: 0, ownP95Ms: 0, slots: 8, inflight: 0, queued: 0, queueMax: 32, ...extra,
});
const reply = (elapsedSec: number, nodes: LabNodeStats[]): LabStatsReply => ({ running: true, elapsedSec, nodes });

/** Feeds the replies one second apart, as the poll timer does, and returns each resulting state. */
function pollSeries(replies: LabStatsReply[], start: LabState = INITIAL_LAB): LabState[] {
  let lab = start;
  let memory: PollMemory = NO_POLL_MEMORY;
  return replies.map((r, i) => {
    const next = applyStatsReply(lab, r, memory, 10_000 + i * 1000);
    memory = next.memory;
    lab = { ...lab, ...next.patch };
    return lab;
  });
}

describe('applyStatsReply', () => {
  it('leaves no rates on the first poll, then the momentary rate, then the half-and-half blend', () => {
    const [first, second, third] = pollSeries([
      reply(1, [entry('api', { ok: 10 })]),
      reply(2, [entry('api', { ok: 30, downstreamFail: 10 })]), // 30 more handled in 1 s
      reply(3, [entry('api', { ok: 40, downstreamFail: 10 })]), // 10 more: (30 + 10) / 2
    ]);
    expect(first.rates).toEqual(new Map());
    expect(second.rates).toEqual(new Map([['api', 30]]));
    expect(third.rates).toEqual(new Map([['api', 20]]));
    expect(third.stats.get('api')?.ok).toBe(40);
    expect(third.connected).toBe(true);
  });

  it('keeps nodes of any id, those of Object.prototype and integer-like ones included, in reply order', () => {
    const ids = ['constructor', 'toString', '__proto__', 'hasOwnProperty', '10', '2'];
    const states = pollSeries([
      reply(1, ids.map((id) => entry(id, { ok: 0 }))),
      reply(2, ids.map((id) => entry(id, { ok: 10 }))),
      reply(3, ids.map((id) => entry(id, { ok: 30 }))),
    ]);
    expect([...states[2].stats.keys()]).toEqual(ids);
    expect([...states[2].rates]).toEqual(ids.map((id) => [id, 15])); // (10 + 20) / 2
    expect(states[2].stats.get('__proto__')?.ok).toBe(30);
  });

  it('gives a killed node 0 at once, a node whose totals fell 0, and drops nodes the reply lacks', () => {
    const states = pollSeries([
      reply(1, [entry('api', { ok: 0 }), entry('db', { ok: 0 }), entry('gone')]),
      reply(2, [entry('api', { ok: 100 }), entry('db', { ok: 100 }), entry('gone')]),
      reply(3, [entry('api', { ok: 150, up: false }), entry('db', { ok: 5 })]),
    ]);
    expect(states[1].rates).toEqual(new Map([['api', 100], ['db', 100], ['gone', 0]]));
    expect(states[2].rates).toEqual(new Map([['api', 0], ['db', 50]])); // db: 0.5 × 100 + 0.5 × max(0, −95)
  });

  it('samples the generators: 0/0 first, then what they gained, never a negative rate', () => {
    const gen = (ok: number, fail: number, p95Ms: number) =>
      entry('c', { role: 'generator', ok, shed: fail, p95Ms });
    const states = pollSeries([
      reply(1, [gen(50, 1, 40), entry('api', { ok: 50, p95Ms: 900 })]),
      reply(2, [gen(70, 4, 42.5), entry('c2', { role: 'generator', p95Ms: 60 })]),
      reply(0, [gen(3, 0, 41)]), // the agent began a new run
    ]);
    expect(states[2].history).toEqual([
      { t: 1, okRate: 0, failRate: 0, p95: 40 },
      { t: 2, okRate: 20, failRate: 3, p95: 60 },
      { t: 0, okRate: 0, failRate: 0, p95: 41 },
    ]);
  });

  it('keeps at most 90 samples, dropping the oldest', () => {
    const history = Array.from({ length: HISTORY_MAX - 1 }, (_, t) => ({ t, okRate: 0, failRate: 0, p95: 0 }));
    const [at90, after] = pollSeries([reply(500, []), reply(501, [])], { ...INITIAL_LAB, history });
    expect(at90.history).toHaveLength(90);
    expect(at90.history[0].t).toBe(0);
    expect(after.history).toHaveLength(90);
    expect(after.history[0].t).toBe(1);
    expect(after.history[89].t).toBe(501);
  });
});
