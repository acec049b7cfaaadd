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
  samples.sort((a, b) => a - b);
  return { median: samples[samples.length >> 1], best: samples[0] };
}
