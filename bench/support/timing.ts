/** Milliseconds one call of a timed function took: the median and the fastest of the samples. */
export interface Timing {
  median: number;
  best: number;
}

/**
 * Times `fn` after three warm-up calls: at least five samples, then more until about `budgetMs` has
 * passed or `maxSamples` are taken.
 */
export function timeMs(fn: () => void, budgetMs: number, maxSamples: number): Timing {
  for (let i = 0; i < 3; i++) fn();
  const samples: number[] = [];
  const start = performance.now();
  while (samples.length < 5 || (performance.now() - start < budgetMs && samples.length < maxSamples)) {
    const t0 = performance.now();
    fn();
    samples.push(performance.now() - t0);
  }
  return summary(samples);
}

/**
 * Times `fn` and its `baseline` in alternating calls, each pair in turn led by the other, so both meet
 * the same heap and collector state (timed in separate blocks, each side's figure depends on the heap its
 * block happened to start with). Three warm-up pairs, then at least five pairs and more until about
 * `budgetMs` has passed.
 */
export function pairedMs(fn: () => void, baseline: () => void, budgetMs: number, maxPairs: number): { fn: Timing; baseline: Timing } {
  for (let i = 0; i < 3; i++) {
    fn();
    baseline();
  }
  const a: number[] = [];
  const b: number[] = [];
  const sample = (f: () => void, into: number[]) => {
    const t0 = performance.now();
    f();
    into.push(performance.now() - t0);
  };
  const start = performance.now();
  while (a.length < 5 || (performance.now() - start < budgetMs && a.length < maxPairs)) {
    if (a.length % 2 === 0) {
      sample(fn, a);
      sample(baseline, b);
    } else {
      sample(baseline, b);
      sample(fn, a);
    }
  }
  return { fn: summary(a), baseline: summary(b) };
}

function summary(samples: number[]): Timing {
  samples.sort((x, y) => x - y);
  return { median: samples[samples.length >> 1], best: samples[0] };
}
