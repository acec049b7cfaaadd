import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { launchChromium, type RunningBrowser } from './support/browser';
import { drag, makeDoc, node, openDoc } from './support/canvasPage';
import { readLibrary, startEditorSite, type RunningSite } from './support/site';

// Two browsers with profiles of their own in one live session on the site stand-in's relay: a signed-in
// host who starts "Collab" and invites, and a guest who opens the invite link. Every wait is on state
// the pages show or store, never on a fixed delay; the machine may be busy.

let host: RunningBrowser;
let guest: RunningBrowser;
let site: RunningSite & { editorUrl: string };
let a: Page;
let b: Page;
let room: string;

const WAIT = { timeout: 20_000, interval: 50 };
const ROOM_DOC = makeDoc('6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b', {
  name: 'Orders',
  nodes: { left: node('left-api', 96, 96), right: node('right-db', 400, 96) },
});

type Stored = { doc: { name: string; nodes: Record<string, { x: number; y: number; label: string }> } } | undefined;
type Spot = { x: number; y: number };
const stored = (page: Page) => readLibrary(page, 'docs', room) as Promise<Stored>;
/** Where the canvas draws each node, by label: the guest keeps no copy of the room's document to read. */
const shown = (page: Page): Promise<Record<string, Spot>> =>
  page.locator('svg.canvas .node-label').evaluateAll((els) =>
    Object.fromEntries(
      els.map((el) => {
        const m = /translate\(([-\d.]+),([-\d.]+)\)/.exec(el.closest('g[transform]')!.getAttribute('transform')!)!;
        return [el.textContent, { x: Number(m[1]), y: Number(m[2]) }];
      }),
    ),
  );
const spots = (s: Stored): Record<string, Spot> =>
  Object.fromEntries(Object.values(s?.doc.nodes ?? {}).map((n) => [n.label, { x: n.x, y: n.y }]));
const badges = (page: Page) => page.locator('.collab-avatars .collab-avatar');
const titles = (page: Page) => badges(page).evaluateAll((els) => els.map((e) => e.getAttribute('title')));
const status = (page: Page) => page.locator('.topbar button', { hasText: /^(Leave|Collab)$/ }).getAttribute('class');
const docName = (page: Page) => page.locator('.doc-name').inputValue();
/**
 * Replaces the name field's text in one task of the page, as typing over a selection does. Playwright's
 * fill selects and inserts in two steps, between which the other side's rename can land and leave the
 * caret in the middle of its name.
 */
const rename = (page: Page, name: string) =>
  page.locator('.doc-name').evaluate((el: HTMLInputElement, text) => {
    el.focus();
    el.select();
    document.execCommand('insertText', false, text);
  }, name);

/** Signs up as `email`, reloads until the node labelled `shown` is drawn, and starts Collab. */
async function startAsHost(page: Page, email: string, shown: string) {
  // Signed up from the page itself, so the session cookie belongs to the editor's host.
  const signedUp = await page.evaluate(async (address) => {
    const res = await fetch('/api/auth/signup', {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ email: address, password: 'long enough' }),
    });
    return res.ok;
  }, email);
  expect(signedUp).toBe(true);
  await page.reload();
  await page.locator('.node-label', { hasText: shown }).waitFor();
  await page.getByRole('button', { name: 'Collab', exact: true }).click();
  await expect.poll(() => status(page), WAIT).toBe('btn btn-collab-live');
}

beforeAll(async () => {
  [host, guest] = await Promise.all([launchChromium(), launchChromium()]);
  site = await startEditorSite();
  await host.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: site.editorUrl });
  room = ROOM_DOC.id;
});
afterAll(async () => {
  await host?.close();
  await guest?.close();
  await site?.close();
});

describe('a live session between two browsers', () => {
  test('the host starts Collab and copies the invite; the guest joins by the link and picks a name', async () => {
    a = await openDoc(host.context, site.url, ROOM_DOC);
    await startAsHost(a, 'ann@example.com', 'left-api');
    await a.getByRole('button', { name: 'Invite', exact: true }).click();
    const dialog = a.getByRole('dialog');
    await dialog.getByText('Invite link copied').waitFor();
    const invite = `${site.editorUrl}/c/${room}`;
    expect(await dialog.innerText()).toContain(`${invite}\n\nSend it to anyone — they pick a name and edit live with you. No account needed.`);
    expect(await a.evaluate(() => navigator.clipboard.readText())).toBe(invite);
    await a.keyboard.press('Enter');
    await dialog.waitFor({ state: 'detached' });

    b = await guest.context.newPage();
    await b.goto(invite);
    await b.getByPlaceholder('your name, shown to everyone in the room').fill('Bo');
    await b.keyboard.press('Enter');
    await b.locator('.node-label', { hasText: 'left-api' }).waitFor();
    expect(await docName(b)).toBe('Orders');
    await expect.poll(() => status(b), WAIT).toBe('btn btn-collab-live');
    expect(await stored(b)).toBeUndefined();
  });

  test('each side shows both participants\' badges in the peer\'s own colour', async () => {
    await expect.poll(() => titles(a), WAIT).toEqual(['ann (you)', 'Bo']);
    await expect.poll(() => titles(b), WAIT).toEqual(['Bo (you)', 'ann']);
    expect(await badges(a).allInnerTexts()).toEqual(['A', 'B']);
    const colour = (page: Page, i: number) => badges(page).nth(i).evaluate((e) => getComputedStyle(e).backgroundColor);
    expect(await colour(a, 1)).toBe(await colour(b, 0));
    expect(await colour(b, 1)).toBe(await colour(a, 0));
    expect(await colour(a, 0)).not.toBe(await colour(a, 1));
    expect(await a.locator('.topbar button.btn-collab-live').getAttribute('title')).toBe('live collaboration: live · 2 here — click to leave');
  });

  test('moves of different nodes merge, and concurrent renames of the document end equal on both', async () => {
    await Promise.all([
      drag(a, [[150, 140], [170, 200], [150, 260]]),
      drag(b, [[450, 140], [470, 260], [450, 380]]),
    ]);
    const moved = (s: Record<string, Spot>) => s['left-api']?.y > 150 && s['right-db']?.y > 250;
    await expect.poll(async () => moved(spots(await stored(a))), WAIT).toBe(true);
    await expect.poll(async () => moved(await shown(b)), WAIT).toBe(true);
    await expect.poll(async () => shown(b), WAIT).toEqual(spots(await stored(a)));

    await Promise.all([rename(a, 'Alpha'), rename(b, 'Beta')]);
    await expect.poll(async () => (await docName(a)) === (await docName(b)), WAIT).toBe(true);
    expect(['Alpha', 'Beta']).toContain(await docName(a));
  });

  test('while the relay is down both show "connecting"; after it restarts both are live with every edit, those made while down too', async () => {
    const before = (await stored(a))!.doc.nodes;
    await site.relay.stop();
    await expect.poll(() => status(a), WAIT).toBe('btn btn-collab-connecting');
    await expect.poll(() => status(b), WAIT).toBe('btn btn-collab-connecting');
    await a.locator('.doc-name').fill('Edited while down');
    await drag(b, [[450, 420], [700, 420]]);
    await expect.poll(async () => (await shown(b))['right-db'].x > before.right.x, WAIT).toBe(true);

    site.relay.start();
    await expect.poll(() => status(a), WAIT).toBe('btn btn-collab-live');
    await expect.poll(() => status(b), WAIT).toBe('btn btn-collab-live');
    await expect.poll(() => docName(b), WAIT).toBe('Edited while down');
    await expect.poll(async () => (await stored(a))?.doc.nodes.right.x, WAIT).toBe((await shown(b))['right-db'].x);
    expect((await stored(a))!.doc.nodes.left).toEqual(before.left);
    await expect.poll(() => titles(a), WAIT).toEqual(['ann (you)', 'Bo']);
  });

  test('a closed tab\'s badge goes; Leave turns the session off and the other side drops the badge at once', async () => {
    const c = await guest.context.newPage();
    await c.goto(`${site.editorUrl}/c/${room}`);
    await c.getByPlaceholder('your name, shown to everyone in the room').fill('Cy');
    await c.keyboard.press('Enter');
    await expect.poll(() => titles(a), WAIT).toEqual(['ann (you)', 'Bo', 'Cy']);
    await c.close();
    await expect.poll(() => titles(a), { timeout: 45_000, interval: 100 }).toEqual(['ann (you)', 'Bo']);

    await b.getByRole('button', { name: 'Leave', exact: true }).click();
    await expect.poll(() => status(b), WAIT).toBe('btn');
    expect(await badges(b).count()).toBe(0);
    // Well within the 30 s after which a silent participant would expire.
    await expect.poll(() => titles(a), { timeout: 10_000, interval: 50 }).toEqual(['ann (you)']);
    expect(await a.locator('.topbar button.btn-collab-live').getAttribute('title')).toBe('live collaboration: live · 1 here — click to leave');
    expect(await stored(b)).toBeUndefined();
  }, 90_000);
});

describe('a guest who opens the invite link while nobody is in the room', () => {
  test('writes nothing of its placeholder there: the host who starts Collab next keeps its diagram, and the guest gets it', async () => {
    const doc = makeDoc('0b9e7c1d-2a3f-4b5c-8d6e-7f8091a2b3c4', {
      name: 'Payments',
      nodes: { pay: node('pay-api', 96, 96), ledger: node('ledger-db', 400, 96) },
    });
    const g = await guest.context.newPage();
    await g.goto(`${site.editorUrl}/c/${doc.id}`);
    await g.getByPlaceholder('your name, shown to everyone in the room').fill('Gus');
    await g.keyboard.press('Enter');
    await expect.poll(() => status(g), WAIT).toBe('btn btn-collab-live');
    expect(await docName(g)).toBe('shared session');

    const h = await openDoc(host.context, site.url, doc);
    await startAsHost(h, 'hal@example.com', 'pay-api');
    await expect.poll(() => titles(h), WAIT).toEqual(['hal (you)', 'Gus']);

    const labels = (page: Page) => shown(page).then((s) => Object.keys(s).sort());
    await expect.poll(() => labels(g), WAIT).toEqual(['ledger-db', 'pay-api']);
    expect(await docName(g)).toBe('Payments');
    expect(await labels(h)).toEqual(['ledger-db', 'pay-api']);
    expect(await docName(h)).toBe('Payments');
    // The host's autosave keeps storing its diagram, not the placeholder's empty one.
    const saved = () => readLibrary(h, 'docs', doc.id) as Promise<Stored>;
    await expect.poll(async () => Object.keys((await saved())?.doc.nodes ?? {}).sort(), WAIT).toEqual(['ledger', 'pay']);
    expect((await saved())?.doc.name).toBe('Payments');
    await Promise.all([g.close(), h.close()]);
  }, 90_000);
});
