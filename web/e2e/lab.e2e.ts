import { afterAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { useDistSuite } from './support/suite';
import { clickAt, editorUrl, makeDoc, node, openDoc, storedDoc, undo } from './support/canvasPage';
import { LAB_PORT, startLabAgent, type RunningAgent } from './support/labAgent';

// The lab against the real agent (desktop/lab-agent) on its fixed port, in real time.

const suite = useDistSuite();
let agent: RunningAgent | null = null;
afterAll(async () => agent?.stop());

const edge = (from: string, to: string, extra: object = {}) => ({ from, to, fromSide: 'right', toSide: 'left', ...extra });
const design = (id: string) =>
  makeDoc(id, {
    name: 'lab',
    nodes: {
      c: node('Shoppers', 0, 200, { type: 'users', contract: { baseRps: { value: 20, prov: 'assumed' } } }),
      gw: node('Gateway', 240, 200, { type: 'gateway' }),
      api: node('Orders API', 480, 100, { type: 'server' }),
      q: node('Jobs', 720, 100, { type: 'aws.sqs' }),
      wk: node('Worker', 960, 100, { type: 'worker' }),
    },
    edges: { e1: edge('c', 'gw'), e2: edge('gw', 'api', { curve: 'curved' }), e3: edge('api', 'q'), e4: edge('q', 'wk') },
  });

/** Every request the page sends to the agent (preflights left out). */
function agentRequests(page: Page): { path: string; body: string | null }[] {
  const seen: { path: string; body: string | null }[] = [];
  page.on('request', (r) => {
    const url = new URL(r.url());
    if (url.host === `127.0.0.1:${LAB_PORT}` && r.method() !== 'OPTIONS') seen.push({ path: url.pathname, body: r.postData() });
  });
  return seen;
}

const text = (page: Page, sel: string) => page.locator(sel).first().innerText();
const dots = async (page: Page) => Number(await page.locator('.token-layer').getAttribute('data-dots'));
const row = (page: Page, label: string) => page.locator('.lab-row', { hasText: label });
const risks = async (page: Page) => Number(/^(\d+) risks?$/.exec((await page.locator('.chip-risk').innerText()).trim())?.[1] ?? 0);
const polls = (seen: { path: string }[]) => seen.filter((r) => r.path === '/api/stats').length;

async function eventually(check: () => Promise<boolean>, ms = 8000): Promise<void> {
  const end = Date.now() + ms;
  while (!(await check())) {
    if (Date.now() > end) throw new Error('condition not met in time');
    await new Promise((r) => setTimeout(r, 100));
  }
}

describe('real-run lab', () => {
  test('Run without an agent shows how to start one', async () => {
    const page = await openDoc(suite.chrome.context, suite.server.url, design('lab-off'));
    await page.locator('.lab-switch').click();
    await page.waitForSelector('.lab-cmd');
    expect(await text(page, '.lab-title')).toBe('Run for real');
    const origin = await page.evaluate(() => location.origin);
    expect(await text(page, '.lab-cmd')).toBe(`cd vantrel\nbash scripts/build.sh\nbuild/shell/lab-agent/vostrik -serve -allow-origin ${origin}`);
    await page.getByRole('button', { name: 'Close' }).click();
    expect(await page.locator('.lab-panel').count()).toBe(0);
    await page.close();
  });

  test('a live run: stats, dots, chaos, import, stop, start and close', async () => {
    agent = await startLabAgent(editorUrl(suite.server.url));
    const id = 'lab-live';
    const page = await openDoc(suite.chrome.context, suite.server.url, design(id));
    const seen = agentRequests(page);
    await page.locator('.lab-switch').click();
    await page.waitForSelector('.lab-dot-live');
    expect(await page.locator('.lab-title').textContent()).toBe(' Real run');
    await eventually(async () => /^live · \d+s · client: [1-9]\d* ok$/.test(await text(page, '.lab-sub')));
    expect(seen.slice(0, 2).map((r) => r.path)).toEqual(['/api/health', '/api/run']);
    const run = JSON.parse(seen[1].body!);
    expect(run.durationSec).toBe(0);
    expect(Object.values<any>(run.doc.nodes).map((n) => n.type).sort()).toEqual(['gateway', 'queue', 'server', 'users', 'worker']);

    // Throughput bars grow once a second; every component has a row; dots run along the edges.
    const bars = await page.locator('.spark-ok').count();
    await eventually(async () => (await page.locator('.spark-ok').count()) > bars, 3000);
    expect(await page.locator('.lab-row').count()).toBe(5);
    await eventually(async () => (await dots(page)) > 0);
    expect(await dots(page)).toBeLessThanOrEqual(4 * 13); // 14 a second for 0.85 s, per edge

    // Chaos on the selected service.
    await clickAt(page, 480 + 75, 100 + 50);
    expect(await text(page, '.lab-panel .sec-label:has-text("CHAOS")')).toBe('CHAOS — ORDERS API');
    // The top bar's risk list takes the live findings first while the lab is open: the kill adds a critical one.
    const chip = page.locator('.chip-risk');
    expect(await chip.getAttribute('class')).toBe('chip chip-risk chip-amber');
    const risksBefore = await risks(page);
    await page.getByRole('button', { name: 'Kill' }).click();
    await eventually(async () => (await row(page, 'Orders API').getAttribute('class')) === 'lab-row lab-row-down');
    expect(await row(page, 'Orders API').locator('.lab-row-meta').innerText()).toMatch(/^DOWN/);
    expect(await text(page, '.lab-sub')).toMatch(/ · \d+ failed$/);
    await eventually(async () => (await chip.getAttribute('class')) === 'chip chip-risk chip-red');
    expect(await risks(page)).toBeGreaterThan(risksBefore);
    await page.getByRole('button', { name: 'Restore' }).click();
    await eventually(async () => (await row(page, 'Orders API').getAttribute('class')) === 'lab-row');
    await page.getByRole('button', { name: 'Degrade ×4' }).click();
    const p95 = async () => Number(/p95 (\d+)ms/.exec(await row(page, 'Orders API').locator('.lab-row-meta').innerText())![1]);
    await eventually(async () => (await p95()) >= 150); // 40 ms of work, four times slower
    await page.getByRole('button', { name: '↺' }).click();

    // The measured own-work p95 becomes each service's contract value, in one undo step.
    await page.getByRole('button', { name: 'Import measured p95 into contracts' }).click();
    let stored = await storedDoc(page, id);
    for (const n of ['gw', 'api', 'wk']) {
      expect(stored.nodes[n].contract.serviceTimeMs).toMatchObject({ prov: 'measured', source: 'labrun:vostrik' });
      expect(stored.nodes[n].contract.serviceTimeMs.value).toBeGreaterThan(0);
    }
    expect(stored.nodes.c.contract.serviceTimeMs).toBeUndefined();
    expect(stored.nodes.q.contract).toBeUndefined();
    await undo(page);
    stored = await storedDoc(page, id);
    expect(['gw', 'api', 'wk'].map((n) => stored.nodes[n].contract)).toEqual([undefined, undefined, undefined]);

    // Stop: "stopped", no dots at once, polling goes on; Start: live again with the history kept.
    await page.getByRole('button', { name: 'Stop run' }).click();
    await eventually(async () => (await text(page, '.lab-sub')).startsWith('stopped · client: '), 2000);
    expect(await dots(page)).toBe(0);
    const before = polls(seen);
    await page.waitForTimeout(2500);
    expect(polls(seen)).toBeGreaterThanOrEqual(before + 2);
    const kept = await page.locator('.spark-ok').count();
    await page.getByRole('button', { name: 'Start run' }).click();
    await eventually(async () => (await text(page, '.lab-sub')).startsWith('live · '));
    expect(await page.locator('.spark-ok').count()).toBeGreaterThanOrEqual(kept);
    await eventually(async () => (await dots(page)) > 0);

    // Close: the inspector returns, dots go, polling stops.
    await page.getByRole('button', { name: 'Close' }).click();
    expect(await page.locator('.lab-panel').count()).toBe(0);
    expect(await dots(page)).toBe(0);
    await page.waitForTimeout(300);
    const atClose = polls(seen);
    await page.waitForTimeout(2500);
    expect(polls(seen)).toBe(atClose);
    await page.close();
  });

  test('no dots under reduced motion; an agent that dies mid-run turns the panel to not connected', async () => {
    const page = await openDoc(suite.chrome.context, suite.server.url, design('lab-dies'));
    await page.emulateMedia({ reducedMotion: 'reduce' });
    const seen = agentRequests(page);
    await page.locator('.lab-switch').click();
    await page.waitForSelector('.lab-row');
    await eventually(async () => Number(/client: (\d+) ok/.exec(await text(page, '.lab-sub'))![1]) > 20);
    expect(await dots(page)).toBe(0);
    await agent!.stop();
    agent = null;
    await page.waitForSelector('.lab-cmd', { timeout: 3000 });
    expect(await dots(page)).toBe(0);
    const after = polls(seen);
    await page.waitForTimeout(2500);
    expect(polls(seen)).toBe(after);
    await page.close();
  });
});
