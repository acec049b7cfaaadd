import type { Page } from 'playwright-core';
import { afterAll, beforeAll, beforeEach, describe, expect, test } from 'vitest';
import { startChat, type RunningChat } from '../../stand-ins/chat/server';
import {
  APPROACHES_OPENING,
  DESIGN_OPENING,
  OPS_OPENING,
  REVIEW_OPENING,
  reply,
  shopDesign,
  twoApproaches,
} from '../src/ai/copilot/copilotScripts';
import { useDistSuite } from './support/suite';
import { editorUrl, makeDoc, node, openDoc } from './support/canvasPage';

// The copilot in real Chromium against the scripted chat server: the hero, approaches built as tabs,
// edit proposals kept, undone and discarded, failures in the panel, and the conversation after a reload,
// also when the stored conversation holds messages the panel could not draw.

const suite = useDistSuite();
let chat: RunningChat;

beforeAll(async () => {
  chat = await startChat({ origins: [new URL(editorUrl(suite.server.url)).origin] });
});
afterAll(() => chat?.close());
beforeEach(() => chat.reset());

/** Opens the editor on `doc` with the local model setting pointing at the scripted server. */
async function openWithChat(doc: { id: string }): Promise<Page> {
  const page = await suite.chrome.context.newPage();
  await page.goto(editorUrl(suite.server.url) + '/');
  await page.evaluate((base) => localStorage.setItem('pellorn-lm-url', base), chat.base);
  await page.close();
  return openDoc(suite.chrome.context, suite.server.url, doc);
}

const labels = async (page: Page) => (await page.locator('svg.canvas text.node-label').allTextContents()).sort();
const panel = (page: Page) => page.locator('.cop-panel');
const lastMessage = (page: Page) => panel(page).locator('.cop-msg').last();

const shopCanvas = () =>
  makeDoc('cop-canvas', {
    name: 'shop',
    nodes: { api: node('API', 80, 80), db: node('DB', 370, 80, { type: 'database' }) },
    edges: { e1: { from: 'api', to: 'db', fromSide: 'right', toSide: 'left' } },
  });

test('the hero on an empty canvas turns a requirement into two designs in two tabs, the first opened and fitted', async () => {
  chat.script(APPROACHES_OPENING, twoApproaches());
  chat.script(DESIGN_OPENING, reply(shopDesign('Food delivery')));
  chat.script(REVIEW_OPENING, reply({ verdict: 'revise', findings: ['Add a queue for orders.'] }), reply({ verdict: 'ok' }));
  const page = await openWithChat(makeDoc('cop-empty', { name: 'empty' }));

  const hero = page.locator('.cop-hero');
  await hero.getByText('Describe your system — get an architecture you can run').waitFor();
  await hero.getByPlaceholder('a food delivery app on AWS with async order processing…').fill('food delivery on AWS');
  await hero.getByRole('button', { name: 'Draft it' }).click();
  await hero.waitFor({ state: 'detached' });

  const cards = panel(page).locator('.cop-card');
  await cards.first().waitFor();
  expect(await cards.locator('b').allTextContents()).toEqual(['Event-driven', 'Modular monolith']);
  expect(await cards.first().locator('.cop-con').textContent()).toBe('- eventual consistency');
  const build = panel(page).locator('.cop-build');
  expect(await build.isDisabled()).toBe(true);
  await cards.nth(0).click();
  await cards.nth(1).click();
  expect(await build.textContent()).toBe('Build 2 designs (as tabs)');
  await build.click();

  const built = panel(page).locator('.cop-tab');
  await built.first().waitFor();
  expect(await built.allTextContents()).toEqual(['Food delivery — Event-driven', 'Food delivery — Modular monolith']);
  expect(await panel(page).getByText('2 designs created — switch tabs below to compare:').count()).toBe(1);
  expect(await panel(page).getByText('· [Event-driven] Add a queue for orders.').count()).toBe(1);
  const tabs = await page.locator('.tabbar .tab-name').allTextContents();
  expect(tabs.slice(-2)).toEqual(['Food delivery — Event-driven', 'Food delivery — Modular monolith']);
  expect(await page.locator('.tab-active .tab-name').textContent()).toBe('Food delivery — Event-driven');
  expect(await labels(page)).toEqual(['Order API', 'Orders DB', 'Web app']);
  // Fitted: every component of the new design lies inside the canvas's visible area.
  const outside = await page.evaluate(() => {
    const c = document.querySelector('svg.canvas')!.getBoundingClientRect();
    return [...document.querySelectorAll('svg.canvas .node-rect')].filter((el) => {
      const r = el.getBoundingClientRect();
      return r.left < c.left || r.right > c.right || r.top < c.top || r.bottom > c.bottom;
    }).length;
  });
  expect(outside).toBe(0);
  expect(await page.locator('svg.canvas .box-label, svg.canvas text').filter({ hasText: 'AWS' }).count()).toBeGreaterThan(0);

  // The tab button of the second design opens it.
  await built.nth(1).click();
  await page.waitForFunction(() => document.querySelector('.tab-active .tab-name')?.textContent === 'Food delivery — Modular monolith');
  expect(await panel(page).locator('.cop-cards .cop-card-done').count()).toBe(2);
  await page.close();
});

test('a question is answered as text; an instruction is an AI proposal kept and undone, another discarded', async () => {
  chat.script(
    OPS_OPENING,
    reply({ ops: [], note: 'The **DB** is the single point of failure.' }),
    { content: 'Sure, adding a cache now!' },
    reply({ ops: [{ op: 'add_node', id: 'c1', type: 'cache', label: 'Redis' }, { op: 'add_edge', from: 'api', to: 'c1' }, { op: 'remove_edge', from: 'x', to: 'y' }], note: 'Added a cache.' }),
    reply({ ops: [{ op: 'update_node', id: 'db', label: 'Postgres' }] }),
  );
  const page = await openWithChat(shopCanvas());
  expect(await page.locator('.cop-hero').count()).toBe(0);
  await page.locator('button.cop-btn').click();
  const input = panel(page).locator('textarea');
  expect(await input.getAttribute('placeholder')).toBe('tell me what to change or ask about this diagram…');

  await input.fill('what breaks first?');
  await input.press('Enter');
  await panel(page).getByText('The DB is the single point of failure.').waitFor();

  // The first reply is no JSON: the repair request is answered, and the user never sees the first one.
  await input.fill('add a redis cache');
  await input.press('Enter');
  const proposal = panel(page).locator('.cop-proposal');
  await proposal.waitFor();
  expect(await proposal.locator('.cop-pill').allTextContents()).toEqual(['＋2 added', "1 couldn't apply"]);
  expect(await page.locator('.cop-error').count()).toBe(0);
  expect(await labels(page)).toEqual(['API', 'DB', 'Redis']);
  expect(await page.locator('svg.canvas .node-diff-added').count()).toBe(1);
  await proposal.getByRole('button', { name: 'Keep' }).click();
  // The hint names the key of this platform (Linux), and promises the undo only while it holds.
  expect(await proposal.locator('.cop-hint').textContent()).toBe('✓ applied (Ctrl+Z undoes the whole turn)');
  expect(await page.locator('svg.canvas .node-diff-added').count()).toBe(0);
  // Undo is the editor's key, so it is pressed outside the chat's input.
  await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
  await page.keyboard.press('Control+z');
  await page.waitForFunction(() => document.querySelectorAll('svg.canvas text.node-label').length === 2);
  expect(await proposal.locator('.cop-hint').textContent()).toBe('✓ applied');

  await input.fill('rename the db');
  await input.press('Enter');
  await panel(page).locator('.cop-pill-chg').waitFor();
  expect(await labels(page)).toEqual(['API', 'Postgres']);
  await panel(page).locator('.cop-discard').click();
  await panel(page).getByText('discarded', { exact: true }).waitFor();
  expect(await labels(page)).toEqual(['API', 'DB']);
  await page.close();
});

describe('failures and reloads', () => {
  test('failures show as messages in the panel, never as dialogs', async () => {
    chat.script(OPS_OPENING, { status: 500 }, reply({ ops: [{ op: 'remove_node', id: 'ghost' }] }));
    const page = await openWithChat(shopCanvas());
    await page.locator('button.cop-btn').click();
    const input = panel(page).locator('textarea');
    await input.fill('add a cache');
    await input.press('Enter');
    await page.locator('.cop-error').waitFor();
    expect(await lastMessage(page).textContent()).toBe('LM Studio /chat/completions -> HTTP 500');
    await input.fill('remove the ghost');
    await input.press('Enter');
    await page.locator('.cop-error').nth(1).waitFor();
    expect(await lastMessage(page).textContent()).toBe("the model's changes didn't reference anything on this canvas — try rephrasing.");
    expect(await page.locator('.modal-veil').count()).toBe(0);
    await page.close();
  });

  test('a reload restores the conversation, a pending proposal shown as discarded', async () => {
    chat.script(OPS_OPENING, reply({ ops: [{ op: 'add_node', id: 'q', type: 'queue', label: 'Jobs' }], note: 'Added a queue.' }));
    const page = await openWithChat(shopCanvas());
    await page.locator('button.cop-btn').click();
    const input = panel(page).locator('textarea');
    await input.fill('add a queue');
    await input.press('Enter');
    await panel(page).locator('.cop-keep').waitFor();
    await page.waitForTimeout(800);
    await page.reload();
    await page.waitForSelector('svg.canvas');

    // Closed after the reload: the restore button counts the messages and reopens the panel.
    const restore = page.locator('.cop-pill-restore');
    expect(await restore.locator('.cop-pill-count').textContent()).toBe('2');
    await restore.click();
    expect(await panel(page).locator('.cop-you').textContent()).toBe('add a queue');
    expect(await panel(page).locator('.cop-proposal .cop-hint').textContent()).toBe('discarded');
    expect(await panel(page).locator('.cop-keep').count()).toBe(0);
    expect(await labels(page)).toEqual(['API', 'DB', 'Jobs']);
    await page.close();
  });

  test('a stored conversation with messages the panel cannot draw opens without them, and the editor goes on', async () => {
    const page = await openWithChat(shopCanvas());
    const broken = [
      { kind: 'built' },
      { kind: 'you', text: 'add a cache' },
      { kind: 'approaches', requirement: 'r', selected: [], built: false },
      { kind: 'text', text: 42 },
    ];
    await page.evaluate((messages) => sessionStorage.setItem('vn-copilot-chat', JSON.stringify({ messages, history: [] })), broken);
    const faults: string[] = [];
    page.on('pageerror', (e) => faults.push(e.message));
    await page.reload();
    await page.waitForSelector('svg.canvas');

    expect(await page.locator('.cop-pill-restore .cop-pill-count').textContent()).toBe('1');
    await page.locator('button.cop-btn').click();
    expect(await panel(page).locator('.cop-msg').allTextContents()).toEqual(['add a cache']);
    // Closed and opened again, as every later open did.
    await page.locator('button.cop-btn').click();
    await page.locator('button.cop-btn').click();
    expect(await panel(page).locator('.cop-head b').textContent()).toBe('Design copilot');
    expect(await page.locator('[role="alert"]').count()).toBe(0);
    expect(await labels(page)).toEqual(['API', 'DB']);
    expect(faults).toEqual([]);
    await page.close();
  });
});
