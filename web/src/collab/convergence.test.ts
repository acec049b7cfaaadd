import { afterAll, beforeAll, expect, it } from 'vitest';
import { startSite, type RunningSite } from '../../../stand-ins/site/server';
import { runConvergence } from './testing/convergenceRun';

// Five bound participants on the stand-in's relay; bench/collab runs the same with many more seeds.

let site: RunningSite;
beforeAll(async () => {
  site = await startSite();
});
afterAll(() => site.close());

it.each([1, 2, 3])('five peers making 1,000 random edits with disconnects end with equal content (seed %i)', async (seed) => {
  const result = await runConvergence(site.url, seed);
  expect(result.disconnects).toBeGreaterThan(0);
  expect(result.contents[0]).toContain('"nodes"');
  expect(new Set(result.contents).size).toBe(1);
  expect(result.finalReached).toBe(true);
  await expect.poll(() => site.relay.rooms(), { timeout: 10_000 }).toEqual([]);
}, 120_000);
