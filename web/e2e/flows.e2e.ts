import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { useDistSuite } from './support/suite';
import { clickAt, editorUrl, makeDoc, node, openDoc, storedDoc } from './support/canvasPage';
import { startChat, type RunningChat } from '../../stand-ins/chat/server';

const suite = useDistSuite();
let chat: RunningChat;

beforeAll(async () => {
  chat = await startChat({ origins: [new URL(editorUrl(suite.server.url)).origin] });
});
afterAll(() => chat?.close());

const edge = (from: string, to: string) => ({ from, to, fromSide: 'right', toSide: 'left' });

/** api → queue → wk, one row at y 0, each node 150 × 100. */
const pipeline = (id: string) =>
  makeDoc(id, {
    nodes: { api: node('api', 0, 0), queue: node('queue', 300, 0, { type: 'queue' }), wk: node('wk', 600, 0, { type: 'worker' }) },
    edges: { e1: edge('api', 'queue'), e2: edge('queue', 'wk') },
  });

// The report comes once the engine's module has loaded: readers poll for the one they expect.
const summaries = (page: Page) => page.locator('.verify-summary').allTextContents();
const button = (page: Page, name: string) => page.getByRole('button', { name, exact: true });

describe('flows panel', () => {
  test('the starter flow verifies with four violations; idempotent and ack after clear them; a violation opens its trace', async () => {
    const id = 'fl-starter';
    const page = await openDoc(suite.chrome.context, suite.server.url, pipeline(id));
    await button(page, '＋ Add generic starter flow (placeholder effects)').click();
    expect(await page.locator('.flow-chain').textContent()).toBe('api⇢wk');
    await button(page, '⚖ Verify guarantees').click();
    await expect.poll(() => summaries(page)).toEqual(['✗ "Main flow (starter)": 4 violations across 7 scenarios']);
    expect(await page.locator('.violation-title').allTextContents()).toEqual([
      'Step 2 processed 2 times', 'Step 2 processed 2 times', '"write:record-status" never happened', 'Step 2 processed 2 times',
    ]);

    // The first violation's interleaving, line by line as the engine recorded it.
    expect(await page.locator('.trace').count()).toBe(0);
    await page.locator('.violation').first().getByText('show the exact interleaving').click();
    // A details element reports its toggle in a task of its own, after the click.
    await page.locator('.trace').waitFor();
    const lines = await page.locator('.trace .trace-line').allTextContents();
    expect(lines.slice(0, 3)).toEqual(['t=5ms step-start (step 1)', 't=15ms write:records (attempt 1)', 't=25ms publish:RecordCreated (attempt 1)']);
    expect(lines).toContain('t=1000ms retry (step 1)');
    expect(lines).toContain('t=1055ms write:record-status (attempt 2)');
    expect(await page.locator('.trace .trace-fault').first().textContent()).toBe('t=25ms ⚡ api crashes after committing effects, before responding — caller sees a timeout');

    const consumer = page.locator('.flow-card .flow-step').nth(1);
    await consumer.getByLabel('idempotent').check();
    await button(page, '⚖ Verify guarantees').click();
    await expect.poll(() => summaries(page)).toEqual(['✗ "Main flow (starter)": 1 violation across 7 scenarios']);
    await consumer.getByLabel('ack').selectOption('after');
    await button(page, '⚖ Verify guarantees').click();
    await expect.poll(() => summaries(page)).toEqual(['✓ "Main flow (starter)": all 7 scenarios hold every guarantee']);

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

describe('drafting flows with AI', () => {
  const FLOW_PROMPT = 'You analyze software architecture diagrams';
  const reply = {
    flows: [
      { name: 'Checkout', steps: [{ node: 'api', effects: [{ kind: 'write', target: 'orders' }] }, { node: 'billing', effects: [] }, { node: 'wk', effects: [] }] },
      { name: 'Refund', steps: [{ node: 'queue', effects: [] }] },
    ],
  };

  async function openWithModel(id: string): Promise<Page> {
    const page = await openDoc(suite.chrome.context, suite.server.url, pipeline(id));
    await page.evaluate((base) => localStorage.setItem('pellorn-lm-url', base), chat.base);
    return page;
  }

  test('adds the drafted flows marked "(AI draft)" and reports the dropped step', async () => {
    chat.reset();
    chat.script(FLOW_PROMPT, { content: 'Here you go:\n```json\n' + JSON.stringify(reply) + '\n```' });
    const id = 'fl-ai';
    const page = await openWithModel(id);
    // "⚙" shows the provider form, whose cancel hides it again.
    await page.getByTitle('LM Studio connection settings').click();
    const form = page.locator('.ai-draft .ai-cfg');
    await form.waitFor();
    await form.getByRole('button', { name: 'cancel' }).click();
    await form.waitFor({ state: 'detached' });
    await button(page, '✦ Draft with AI').click();
    const message = page.locator('.ai-draft .hint-text');
    await message.waitFor();
    expect(await message.textContent()).toBe('✓ drafted 2 flows — review & edit them, then Verify (1 invalid step dropped)');
    expect(await page.locator('.flow-card .flow-title').allTextContents()).toEqual(['Checkout (AI draft)', 'Refund (AI draft)']);
    expect(await page.locator('.flow-chain').allTextContents()).toEqual(['api→wk', 'queue']);
    const d = await storedDoc(page, id);
    expect(Object.values<any>(d.flows).map((f) => f.name)).toEqual(['Checkout (AI draft)', 'Refund (AI draft)']);
    await page.close();
  });

  test('shows a failed request in the panel; a reply for a document no longer open adds nothing', async () => {
    chat.reset();
    chat.script(FLOW_PROMPT, { status: 500, content: 'model crashed' });
    const page = await openWithModel('fl-ai-fail');
    await button(page, '✦ Draft with AI').click();
    const message = page.locator('.ai-draft .hint-text.ai-err');
    await message.waitFor();
    expect(await message.textContent()).toMatch(/^✗ .+\. Is LM Studio running with its local server enabled\?$/);

    chat.script(FLOW_PROMPT, { content: JSON.stringify(reply), delayMs: 1500 });
    await button(page, '✦ Draft with AI').click();
    expect(await button(page, '✦ drafting…').isDisabled()).toBe(true);
    await page.locator('.tab-add').click();
    await page.waitForSelector('.tab-active:has-text("untitled architecture")');
    await page.waitForFunction(() => document.querySelector('.ai-draft .hint-text')?.textContent?.includes('no longer open'));
    expect(await page.locator('.flow-card').count()).toBe(0);
    expect((await storedDoc(page, 'fl-ai-fail')).flows).toBeUndefined();

    // A finished draft's message is about the document open then: another new canvas shows none.
    await page.locator('.tab-add').click();
    await page.waitForFunction(() => document.querySelectorAll('.tab').length === 2);
    await page.waitForFunction(() => !document.querySelector('.ai-draft .hint-text'));
    await page.close();
  });
});
