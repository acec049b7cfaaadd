import { afterAll, beforeAll, expect, it } from 'vitest';
import type { Document } from '@vantrel/document';
import { startSite, type RunningSite } from '../../../stand-ins/site/server';
import { RoomBinding } from './roomBinding';
import { runConvergence } from './testing/convergenceRun';

// Bound participants on the stand-in's relay; bench/collab runs the same with many more seeds.

let site: RunningSite;
beforeAll(async () => {
  site = await startSite();
});
afterAll(() => site.close());

it.each([1, 2, 3])('five peers making 1,000 random edits through disconnects and two lost rooms end equal with no edit lost (seed %i)', async (seed) => {
  const result = await runConvergence(site, seed);
  expect(result.disconnects).toBeGreaterThan(0);
  expect(result.contested.deletes).toBeGreaterThan(0);
  expect(result.contents[0]).toContain('"nodes"');
  expect(result.lost).toEqual([]);
  expect(new Set(result.contents).size).toBe(1);
  expect(result.finalReached).toBe(true);
  await expect.poll(() => site.relay.rooms(), { timeout: 10_000 }).toEqual([]);
}, 120_000);

/** Drops every fifth change it should write and takes the room's state back instead, on every peer alike. */
class DroppingBinding extends RoomBinding {
  private writes = 0;
  protected override write(prev: Document | undefined, next: Document): void {
    if (prev && ++this.writes % 5 === 0) return this.adopt();
    super.write(prev, next);
  }
}

it('catches edits lost on every peer alike, which equal content alone would not', async () => {
  const result = await runConvergence(site, 1, { Binding: DroppingBinding });
  expect(new Set(result.contents).size).toBe(1);
  expect(result.lost.length).toBeGreaterThan(10);
  expect(result.lost.join('\n')).toMatch(/was lost, the value it replaced is back/);
}, 120_000);
