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
 * The profile's stretches of work between idle samples that last at least `minUs` (a long task, or
 * tasks run back to back), each with its length and the time under each function that `counts` in it,
 * most first: which part of the page a long task was.
 */
export function busySpans(profile: CpuProfile, minUs: number, counts: (f: CallFrame) => boolean): { us: number; under: [string, number][] }[] {
  const byId = new Map(profile.nodes.map((x) => [x.id, x]));
  const idle = (id: number) => byId.get(id)!.callFrame.functionName === '(idle)';
  const spans: { us: number; under: [string, number][] }[] = [];
  let start = -1;
  const close = (end: number) => {
    const part = { ...profile, samples: profile.samples.slice(start, end), timeDeltas: profile.timeDeltas.slice(start, end) };
    const us = part.timeDeltas.reduce((a, b) => a + b, 0);
    if (us >= minUs) {
      spans.push({ us, under: totalTimes(part, counts) });
    }
    start = -1;
  };
  profile.samples.forEach((id, i) => {
    if (idle(id)) {
      if (start >= 0) close(i);
    } else if (start < 0) start = i;
  });
  if (start >= 0) close(profile.samples.length);
  return spans.sort((a, b) => b.us - a.us);
}
