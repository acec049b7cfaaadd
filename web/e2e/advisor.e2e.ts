import { afterAll, beforeAll, beforeEach, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { startChat, type RunningChat } from '../../stand-ins/chat/server';
import { useDistSuite } from './support/suite';
import { editorUrl, makeDoc, node, openDoc, storedDoc } from './support/canvasPage';

// The advisor panel in Chromium against the scripted chat server on another loopback port.

const REVIEW = 'You are a senior software architect reviewing';
const THREAD = 'You are a senior architect in a design discussion';
const DISCUSS = 'You are a senior architect answering';

const suite = useDistSuite();
let chat: RunningChat;
beforeAll(async () => {
  chat = await startChat({ origins: [editorUrl(suite.server.url)] });
});
afterAll(() => chat?.close());
beforeEach(() => chat.reset());

const cards = [
  { category: 'gap', title: 'One orders database', why: 'Your intent says "never lose an order".\nOne DB fails alone.', anchors: ['db'] },
  { category: 'pattern', title: 'Outbox between API and DB', why: 'Writes and events can diverge.', anchors: ['API', 'db'] },
  { category: 'scenario', title: 'Web traffic spike', why: 'Simulate 10× load.', anchors: ['web'] },
];

const shopDoc = (id: string) =>
  makeDoc(id, {
    purpose: 'Sell books; never lose an order',
    nodes: { web: node('Web', 0, 0), api: node('API', 250, 0, { notes: 'takes orders' }), db: node('Orders DB', 500, 0, { type: 'database' }) },
    edges: { e1: { from: 'web', to: 'api', fromSide: 'right', toSide: 'left' }, e2: { from: 'api', to: 'db', fromSide: 'right', toSide: 'left' } },
    flows: { f1: { name: 'Checkout', steps: [{ node: 'api', effects: [{ kind: 'write', target: 'orders' }] }] } },
  });

async function openShop(id: string): Promise<Page> {
  const page = await openDoc(suite.chrome.context, suite.server.url, shopDoc(id));
  await page.evaluate((url) => localStorage.setItem('pellorn-lm-url', url), chat.base);
  return page;
}

const nodeG = (page: Page, label: string) => page.locator('g.node', { has: page.locator('.node-label', { hasText: label }) });
const badge = (page: Page, label: string) => nodeG(page, label).locator('.advice-pill-text');
const card = (page: Page, title: string) => page.locator('.adv-card', { has: page.locator('.adv-title', { hasText: title }) });
const glowing = (page: Page) =>
  page.locator('g.node.node-advice-glow .node-label').allTextContents();

test('review, verdicts, a thread, a decision, a constraint and a promoted answer; all of it back after a reload', async () => {
  const id = 'adv-shop';
  chat.script(REVIEW, { content: JSON.stringify({ cards }) });
  chat.script(THREAD, { content: 'Then keep one DB and add point-in-time recovery.' });
  chat.script(DISCUSS, { content: JSON.stringify({ answer: 'The API goes first: it is a single instance.', anchors: ['API'] }) });
  const page = await openShop(id);

  await page.getByRole('button', { name: 'Advisor', exact: true }).click();
  const panel = page.locator('.adv-panel');
  expect(await panel.locator('.adv-heading').textContent()).toBe('✦ AI Advisor');
  expect(await panel.locator('.adv-tab').allTextContents()).toEqual(['✦ Review', 'Discuss']);
  await panel.getByRole('button', { name: '✦ Review architecture' }).click();
  await card(page, 'Web traffic spike').waitFor();

  expect(await panel.locator('.adv-cat').allTextContents()).toEqual(['gap', 'pattern', 'scenario']);
  expect(await card(page, 'Outbox').locator('.adv-anchor').allTextContents()).toEqual(['API', 'Orders DB']);
  expect(await card(page, 'One orders').locator('.adv-why').innerText()).toBe('Your intent says "never lose an order".\nOne DB fails alone.');
  expect(await panel.locator('.adv-prov').textContent()).toMatch(/^inputs: intent \+ 1 purposes \+ 1 flow \+ \d+ deterministic findings$/);
  expect(await panel.getByRole('button', { name: '✦ Re-run review' }).isEnabled()).toBe(true);
  expect([await badge(page, 'Orders DB').textContent(), await badge(page, 'API').textContent(), await badge(page, 'Web').textContent()]).toEqual(['✦ 2', '✦ 1', '✦ 1']);

  // Hover glows the card's nodes; a chip selects its node.
  await card(page, 'Outbox').hover();
  expect((await glowing(page)).sort()).toEqual(['API', 'Orders DB']);
  await page.mouse.move(5, 450);
  expect(await glowing(page)).toEqual([]);
  await card(page, 'Web traffic').locator('.adv-anchor').click();
  expect(await nodeG(page, 'Web').getAttribute('class')).toContain('node-selected');

  // Verdicts: a dismissed card fades, stops counting and offers no save; an applied one offers it.
  await card(page, 'Web traffic').getByRole('button', { name: 'dismiss' }).click();
  expect(await card(page, 'Web traffic').getAttribute('class')).toBe('adv-card adv-card-declined');
  expect(await badge(page, 'Web').count()).toBe(0);
  expect(await card(page, 'Web traffic').locator('.adv-save').count()).toBe(0);
  await card(page, 'One orders').getByRole('button', { name: '✓ applied' }).click();
  expect(await card(page, 'One orders').locator('.adv-state').textContent()).toBe('applied');
  expect(await card(page, 'One orders').locator('.adv-save').textContent()).toBe('💾 save as decision on “Orders DB”');

  // A thread reply, the constraint into the intent, then adapted and saved as a decision.
  const outbox = card(page, 'Outbox');
  await outbox.getByRole('button', { name: '💬 reply' }).click();
  await outbox.getByPlaceholder('push back, add constraints, ask why…').fill('no budget for a message relay');
  await outbox.getByPlaceholder('push back, add constraints, ask why…').press('Enter');
  await outbox.locator('.adv-msg-ai').waitFor();
  expect(await outbox.locator('.adv-msg .adv-msg-who').allTextContents()).toEqual(['you', '✦ advisor']);
  expect(await outbox.locator('.adv-msg-ai .adv-msg-text').textContent()).toBe('Then keep one DB and add point-in-time recovery.');
  await outbox.getByRole('button', { name: '+ add constraint to intent' }).click();
  expect(await panel.locator('.adv-prov').textContent()).toMatch(/^⚠ diagram changed since this review — re-run for fresh advice · inputs: /);
  await outbox.getByRole('button', { name: 'mark adapted ✓' }).click();
  await outbox.getByRole('button', { name: '💾 save as decision on “API”' }).click();
  expect(await nodeG(page, 'API').locator('.node-dec').textContent()).toBe('✎ 1');
  const saved = await storedDoc(page, id);
  expect(saved.purpose).toBe('Sell books; never lose an order\nConstraint: no budget for a message relay');
  expect(Object.values<any>(saved.decisions)).toEqual([
    expect.objectContaining({
      target: 'api', kind: 'node', author: '✦ advisor thread',
      text: '✦ AI advice adapted: Outbox between API and DB. Constraint: no budget for a message relay Resolution: Then keep one DB and add point-in-time recovery.',
    }),
  ]);

  // Discussion: an anchored answer, promoted into a card in front.
  await panel.getByRole('tab', { name: 'Discuss' }).click();
  await panel.getByPlaceholder('ask about this architecture…').fill('what breaks first at 10× load?');
  await panel.getByPlaceholder('ask about this architecture…').press('Enter');
  await panel.locator('.adv-msg-ai').waitFor();
  expect(await panel.locator('.adv-msg-ai .adv-anchor').allTextContents()).toEqual(['API']);
  await panel.getByRole('button', { name: '⤴ promote to review card' }).click();
  expect(await panel.locator('.adv-tab-on').textContent()).toBe('✦ Review');
  expect(await panel.locator('.adv-card .adv-title').first().textContent()).toBe('what breaks first at 10× load?');
  expect(await panel.locator('.adv-cat').first().textContent()).toBe('discussion');

  // Everything comes back for this document after a reload.
  const stored = await page.evaluate((k) => JSON.parse(localStorage.getItem(k)!), `pellorn-advisor-${id}`);
  expect(stored.cards.map((c: any) => c.state)).toEqual(['open', 'applied', 'adapted', 'declined']);
  await page.reload();
  await page.waitForSelector('svg.canvas');
  await page.getByRole('button', { name: 'Advisor', exact: true }).click();
  expect(await panel.locator('.adv-card .adv-title').allTextContents()).toEqual([
    'what breaks first at 10× load?', 'One orders database', 'Outbox between API and DB', 'Web traffic spike',
  ]);
  expect(await card(page, 'Web traffic').getAttribute('class')).toBe('adv-card adv-card-declined');
  expect([await badge(page, 'API').textContent(), await badge(page, 'Orders DB').textContent()]).toEqual(['✦ 2', '✦ 2']);
  await panel.getByRole('tab', { name: 'Discuss' }).click();
  expect(await panel.locator('.adv-msg-text').allTextContents()).toEqual(['what breaks first at 10× load?', 'The API goes first: it is a single instance.']);

  // Closed, the panel gives the inspector back and the badges go.
  await panel.getByTitle('close advisor').click();
  expect(await page.locator('.adv-panel').count()).toBe(0);
  expect(await page.locator('.advice-pill').count()).toBe(0);
  await page.close();
});

test('another document opened while the panel is open shows its own advice, never the first one\'s', async () => {
  chat.script(REVIEW, { content: JSON.stringify({ cards: cards.slice(0, 2) }) });
  const page = await openShop('adv-first');
  // The document opened at start is in the tab bar, as after an earlier session.
  await page.evaluate(() => localStorage.setItem('pellorn-tabs', JSON.stringify([{ id: 'adv-first', name: 'canvas test' }])));
  await page.reload();
  await page.waitForSelector('svg.canvas');
  await page.getByRole('button', { name: 'Advisor', exact: true }).click();
  await page.getByRole('button', { name: '✦ Review architecture' }).click();
  await card(page, 'Outbox').waitFor();
  await card(page, 'Outbox').hover();
  expect((await glowing(page)).length).toBe(2);

  await page.getByTitle('new canvas (same folder)').click();
  await page.waitForFunction(() => document.querySelectorAll('.tab').length === 2 && document.querySelectorAll('g.node').length === 0);
  expect(await page.locator('.adv-card').count()).toBe(0);
  expect(await page.locator('.adv-prov').count()).toBe(0);
  expect(await page.getByRole('button', { name: '✦ Review architecture' }).isVisible()).toBe(true);

  await page.locator('.tab', { hasText: 'canvas test' }).click();
  await card(page, 'Outbox').waitFor();
  expect(await page.locator('.adv-card .adv-title').allTextContents()).toEqual(['One orders database', 'Outbox between API and DB']);
  expect(await badge(page, 'Orders DB').textContent()).toBe('✦ 2');
  expect(await glowing(page)).toEqual([]);
  await page.close();
});

test('a failed review shows its error with the LM Studio hint, and stored advice that is not JSON leaves the panel working', async () => {
  chat.script(REVIEW, { status: 500 });
  const page = await openShop('adv-broken');
  await page.evaluate(() => localStorage.setItem('pellorn-advisor-adv-broken', '{not json'));
  await page.getByRole('button', { name: 'Advisor', exact: true }).click();
  await page.getByRole('button', { name: '✦ Review architecture' }).click();
  const err = page.locator('.adv-panel .ai-err');
  await err.waitFor();
  expect(await err.textContent()).toMatch(/^✗ .*500.*\. Is LM Studio running\?$/);
  expect(await page.getByRole('button', { name: '✦ Review architecture' }).isEnabled()).toBe(true);
  await page.close();
});
