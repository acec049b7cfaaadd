import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { useDistSuite } from './support/suite';
import { clickAt, makeDoc, node, openDoc, storedDoc } from './support/canvasPage';

const suite = useDistSuite();

const edge = (from: string, to: string) => ({ from, to, fromSide: 'right', toSide: 'left' });

/** api → queue → wk, one row at y 0, each node 150 × 100. */
const pipeline = (id: string) =>
  makeDoc(id, {
    nodes: { api: node('api', 0, 0), queue: node('queue', 300, 0, { type: 'queue' }), wk: node('wk', 600, 0, { type: 'worker' }) },
    edges: { e1: edge('api', 'queue'), e2: edge('queue', 'wk') },
  });

const summaries = (page: Page) => page.locator('.verify-summary').allTextContents();
const button = (page: Page, name: string) => page.getByRole('button', { name, exact: true });

describe('flows panel', () => {
  test('the starter flow verifies with four violations; idempotent and ack after clear them; a violation opens its trace', async () => {
    const id = 'fl-starter';
    const page = await openDoc(suite.chrome.context, suite.server.url, pipeline(id));
    await button(page, '＋ Add generic starter flow (placeholder effects)').click();
    expect(await page.locator('.flow-chain').textContent()).toBe('api⇢wk');
    await button(page, '⚖ Verify guarantees').click();
    expect(await summaries(page)).toEqual(['✗ "Main flow (starter)": 4 violations across 7 scenarios']);
    expect(await page.locator('.violation-title').allTextContents()).toEqual([
      'Step 2 processed 2 times', 'Step 2 processed 2 times', '"write:record-status" never happened', 'Step 2 processed 2 times',
    ]);

    // The first violation's interleaving, line by line as the engine recorded it.
    expect(await page.locator('.trace').count()).toBe(0);
    await page.locator('.violation').first().getByText('show the exact interleaving').click();
    const lines = await page.locator('.trace .trace-line').allTextContents();
    expect(lines.slice(0, 3)).toEqual(['t=5ms step-start (step 1)', 't=15ms write:records (attempt 1)', 't=25ms publish:RecordCreated (attempt 1)']);
    expect(lines).toContain('t=1000ms retry (step 1)');
    expect(lines).toContain('t=1055ms write:record-status (attempt 2)');
    expect(await page.locator('.trace .trace-fault').first().textContent()).toBe('t=25ms ⚡ api crashes after committing effects, before responding — caller sees a timeout');

    const consumer = page.locator('.flow-card .flow-step').nth(1);
    await consumer.getByLabel('idempotent').check();
    await button(page, '⚖ Verify guarantees').click();
    expect(await summaries(page)).toEqual(['✗ "Main flow (starter)": 1 violation across 7 scenarios']);
    await consumer.getByLabel('ack').selectOption('after');
    await button(page, '⚖ Verify guarantees').click();
    expect(await summaries(page)).toEqual(['✓ "Main flow (starter)": all 7 scenarios hold every guarantee']);

    const d = await storedDoc(page, id);
    const [flow] = Object.values<any>(d.flows);
    expect(flow.steps[1]).toMatchObject({ node: 'wk', delivery: 'atLeastOnce', ack: 'after', idempotent: true });
    await page.close();
  });

  test('a new flow is recorded by clicking three nodes; Escape, the banner and "done" end the recording', async () => {
    const id = 'fl-record';
    const page = await openDoc(suite.chrome.context, suite.server.url, pipeline(id));
    await button(page, '＋ New flow — name it, then click components in order').click();
    const name = page.locator('.modal input');
    expect(await name.inputValue()).toBe('Place order');
    await name.fill('Checkout');
    await name.press('Enter');
    const banner = page.locator('.flowrec-banner');
    await banner.waitFor();
    expect(await banner.textContent()).toBe(' recording “Checkout” — click components in the order the journey travels done');
    for (const x of [75, 375, 675]) await clickAt(page, x, 50);
    expect(await page.locator('.flow-chain').textContent()).toBe('api→queue→wk');
    expect(await page.locator('.flow-step-node').allTextContents()).toEqual(['api', 'queue', 'wk']);
    await page.keyboard.press('Escape');
    await banner.waitFor({ state: 'detached' });

    // Record again from the card, end it with the banner's "done".
    await button(page, '＋ add steps — click components on the canvas').click();
    await banner.waitFor();
    await clickAt(page, 75, 50);
    await banner.getByRole('button', { name: 'done' }).click();
    await banner.waitFor({ state: 'detached' });
    await clickAt(page, 375, 50);
    expect(await page.locator('.flow-step-node').count()).toBe(0); // the click selected the node instead

    const d = await storedDoc(page, id);
    expect(Object.values<any>(d.flows)).toEqual([
      { name: 'Checkout', steps: ['api', 'queue', 'wk', 'api'].map((n) => ({ node: n, effects: [] })) },
    ]);
    await page.close();
  });
});
