// A Chromium CPU profile (DevTools' Profiler.stop) and its time per function.

export interface CpuProfile {
  nodes: { id: number; callFrame: { functionName: string; url: string; lineNumber: number }; children?: number[] }[];
  samples: number[];
  timeDeltas: number[];
}

type CallFrame = CpuProfile['nodes'][number]['callFrame'];

/** A function as the listings name it: its name, file and line. */
export const frameName = (f: CallFrame) => `${f.functionName || '(anonymous)'} ${f.url.split('/').pop()}:${f.lineNumber + 1}`;

/** Microseconds sampled in each function itself, most first. */
export function selfTimes(profile: CpuProfile): [string, number][] {
  const byId = new Map(profile.nodes.map((x) => [x.id, x]));
  const self = new Map<string, number>();
  profile.samples.forEach((id, i) => {
    const key = frameName(byId.get(id)!.callFrame);
    self.set(key, (self.get(key) ?? 0) + (profile.timeDeltas[i] ?? 0));
  });
  return [...self].sort((a, b) => b[1] - a[1]);
}

/** Microseconds sampled while each function that `counts` was on the stack, most first. */
export function totalTimes(profile: CpuProfile, counts: (f: CallFrame) => boolean): [string, number][] {
  const byId = new Map(profile.nodes.map((x) => [x.id, x]));
  const parent = new Map<number, number>();
  for (const x of profile.nodes) for (const c of x.children ?? []) parent.set(c, x.id);
  const total = new Map<string, number>();
  profile.samples.forEach((id, i) => {
    const seen = new Set<string>();
    for (let at: number | undefined = id; at !== undefined; at = parent.get(at)) {
      const f = byId.get(at)!.callFrame;
      if (counts(f)) seen.add(frameName(f));
    }
    for (const k of seen) total.set(k, (total.get(k) ?? 0) + (profile.timeDeltas[i] ?? 0));
  });
  return [...total].sort((a, b) => b[1] - a[1]);
}

/**
 * The stretches of script the profile sampled without an idle sample between them (a task, or tasks
 * back to back), longer than `minUs`: their start after the profile's first sample, their length and
 * the functions that `counts` by the time under them, most first.
 */
export function busyStretches(profile: CpuProfile, counts: (f: CallFrame) => boolean, minUs = 50000): { startUs: number; us: number; under: [string, number][] }[] {
  const byId = new Map(profile.nodes.map((x) => [x.id, x]));
  const idle = (id: number) => ['(idle)', '(program)'].includes(byId.get(id)!.callFrame.functionName);
  const out: { startUs: number; us: number; under: [string, number][] }[] = [];
  let at = 0;
  let from = -1;
  const close = (end: number) => {
    if (from < 0) return;
    const startUs = profile.timeDeltas.slice(0, from + 1).reduce((a, b) => a + b, 0);
    const us = profile.timeDeltas.slice(from + 1, end + 1).reduce((a, b) => a + b, 0);
    if (us >= minUs) {
      const part = { ...profile, samples: profile.samples.slice(from, end), timeDeltas: profile.timeDeltas.slice(from + 1, end + 1) };
      out.push({ startUs, us, under: totalTimes(part, counts) });
    }
    from = -1;
  };
  for (; at < profile.samples.length; at++) {
    if (idle(profile.samples[at])) close(at);
    else if (from < 0) from = at;
  }
  close(at);
  return out;
}
