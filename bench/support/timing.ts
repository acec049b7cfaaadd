/** Milliseconds one call of a timed function took: the median and the fastest of the samples. */
export interface Timing {
  median: number;
  best: number;
}

/** Runs `round` at least five times, then again until about `budgetMs` has passed or it has run `maxRounds` times. */
function repeat(round: () => void, budgetMs: number, maxRounds: number): void {
  const start = performance.now();
  for (let n = 0; n < 5 || (performance.now() - start < budgetMs && n < maxRounds); n++) round();
}

/** Calls `fn` once and adds the milliseconds it took to `samples`. */
function timeInto(fn: () => void, samples: number[]): void {
  const t0 = performance.now();
  fn();
  samples.push(performance.now() - t0);
}

/**
 * Times `fn` after three warm-up calls: at least five samples, then more until about `budgetMs` has
 * passed or `maxSamples` are taken.
 */
export function timeMs(fn: () => void, budgetMs: number, maxSamples: number): Timing {
  for (let i = 0; i < 3; i++) fn();
  const samples: number[] = [];
  repeat(() => timeInto(fn, samples), budgetMs, maxSamples);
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
  repeat(() => {
    if (a.length % 2 === 0) {
      timeInto(fn, a);
      timeInto(baseline, b);
    } else {
      timeInto(baseline, b);
      timeInto(fn, a);
    }
  }, budgetMs, maxPairs);
  return { fn: summary(a), baseline: summary(b) };
}

function summary(samples: number[]): Timing {
  samples.sort((x, y) => x - y);
  return { median: samples[samples.length >> 1], best: samples[0] };
}
