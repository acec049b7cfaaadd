// Live-collaboration benchmark against the site stand-in's relay. Prints figures and their baselines from
// the same run; asserts nothing. Needs `npm run build` first (for the two pages).
//   1. The seeded convergence run with many seeds (5 peers, 1,000 random edits, random disconnects, edits
//      made while away, two lost rooms each seeded by a newcomer, removals of elements others edit): how
//      many seeds ended equal and how many lost no edit (checked against the run's operation log), how
//      many writes met concurrently, and the time to agree after the last edit; baseline: the same edits
//      by one peer alone, without lost rooms.
//   2. Edit→paint latency between two pages in two browsers over loopback: the time from renaming the
//      document in one page to the painted frame showing the name in the other, over 200 edits (goal: p95
//      under 50 ms), on a 1,000-node diagram and, as the baseline, on a one-node diagram.
//   3. The relay's memory per room (JavaScript heap and byte arrays) holding a 1,000-node document against the size of the document's JSON
//      (goal: under 3×); baseline: as many empty rooms.
// Run: node --expose-gc --import tsx bench/collab/run.ts [SEEDS]
import { chromium, type Browser, type Page } from 'playwright-core';
import WebSocket from 'ws';
import { newDocId, stringifyDocument, type Document } from '@vantrel/document';
import { startSite, type RunningSite } from '../../stand-ins/site/server';
import { runConvergence } from '../../web/src/collab/testing/convergenceRun';
import { originSocket, rawPeer } from '../../web/src/collab/testing/relayPeers';
import { writeSharedDoc } from '../../web/src/collab/sharedDoc';
import { generateDocument } from '../document/generateDocument';
import { editorUrl, openDoc } from '../../web/e2e/support/canvasPage';

const SEEDS = Number(process.argv[2] ?? 40);
const EDITS = 200;
const ROOMS = 20;

const sorted = (xs: number[]) => [...xs].sort((a, b) => a - b);
const pct = (xs: number[], p: number) => sorted(xs)[Math.min(xs.length - 1, Math.floor((xs.length * p) / 100))];
const ms = (x: number) => `${x.toFixed(1)} ms`;

async function convergence(site: RunningSite) {
  const settle: number[] = [];
  const alone: number[] = [];
  const writes: number[] = [];
  const deletes: number[] = [];
  let equal = 0;
  let intact = 0;
  let faults = 0;
  let reached = 0;
  for (let seed = 1; seed <= SEEDS; seed++) {
    const r = await runConvergence(site, 1000 + seed);
    settle.push(r.settleMs);
    writes.push(r.contested.writes);
    deletes.push(r.contested.deletes);
    if (r.converged) equal++;
    if (r.lost.length === 0) intact++;
    else console.log(`  seed ${1000 + seed}: ${r.lost.length} lost, e.g. ${r.lost[0]}`);
    faults += r.lost.length;
    if (r.finalReached) reached++;
    alone.push((await runConvergence(site, 1000 + seed, { peers: 1, outages: 0 })).settleMs);
  }
  console.log(`convergence: ${equal}/${SEEDS} seeds equal, ${intact}/${SEEDS} with no edit lost (${faults} faults in all), ${reached}/${SEEDS} with the last edit everywhere`);
  console.log(`  keys written concurrently per seed: median ${pct(writes, 50)}, of them a removal against an edit: median ${pct(deletes, 50)}`);
  console.log(`  time to agree after the last edit: median ${ms(pct(settle, 50))}, p95 ${ms(pct(settle, 95))}, max ${ms(pct(settle, 100))}`);
  console.log(`  baseline, one peer alone: median ${ms(pct(alone, 50))}`);
}

/** Opens the room's invite link in a page of its own browser (with `stored` in its library) and joins under `name`. */
async function join(browser: Browser, site: RunningSite, room: string, name: string, stored?: Document): Promise<Page> {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  const page = stored ? await openDoc(context, site.url, stored) : await context.newPage();
  await page.goto(`${editorUrl(site.url)}/c/${room}`);
  await page.getByPlaceholder('your name, shown to everyone in the room').fill(name);
  await page.keyboard.press('Enter');
  await page.locator('.topbar button.btn-collab-live').waitFor();
  return page;
}

// In each page: for every name the app renders into the name field, the wall-clock time (one clock for
// every page of the machine) at which the frame after that render has been painted. The app's render
// is seen by its write of the field's "value" attribute (the benchmark's own edit sets only the
// property), the frame by an animation-frame callback, and the end of that frame's style, layout and
// paint by a message posted from it, which runs as the next task.
const WATCH = `() => {
  window.__painted = {};
  const field = document.querySelector('.doc-name');
  const now = () => performance.timeOrigin + performance.now();
  new MutationObserver(() => {
    const name = field.getAttribute('value');
    if (name === null || name in window.__painted) return;
    window.__painted[name] = 0;
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => (window.__painted[name] = now());
      channel.port2.postMessage(null);
    });
  }).observe(field, { attributes: true, attributeFilter: ['value'] });
}`;

// In the editing page: renames the document as typing would, and answers the wall-clock time of the edit
// (taken in the page, so the driver's round trips stay out of the figures).
const RENAME = `(name) => {
  const field = document.querySelector('.doc-name');
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, name);
  const t0 = performance.timeOrigin + performance.now();
  field.dispatchEvent(new Event('input', { bubbles: true }));
  return t0;
}`;

/** Edit→paint in the other page, and in the editing page itself (the editor's own cost of one change). */
async function latency(site: RunningSite, doc: Document): Promise<{ remote: number[]; local: number[] }> {
  const room = newDocId();
  const [one, other] = await Promise.all([1, 2].map(() => chromium.launch({ executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] })));
  try {
    const a = await join(one, site, room, 'editor', { ...doc, id: room });
    const b = await join(other, site, room, 'watcher');
    await b.waitForFunction((n) => document.querySelectorAll('.node-rect').length >= Math.min(n, 1), Object.keys(doc.nodes).length);
    await Promise.all([a.evaluate(`(${WATCH})()`), b.evaluate(`(${WATCH})()`)]);
    const painted = (page: Page, name: string) =>
      page.waitForFunction((n) => (window as unknown as { __painted: Record<string, number> }).__painted[n], name, { polling: 5 }).then((h) => h.jsonValue() as Promise<number>);
    const remote: number[] = [];
    const local: number[] = [];
    for (let i = 0; i < EDITS + 10; i++) {
      const name = `rename ${i}`;
      const t0 = (await a.evaluate(`(${RENAME})(${JSON.stringify(name)})`)) as number;
      const [there, here] = await Promise.all([painted(b, name), painted(a, name)]);
      if (i < 10) continue;
      remote.push(there - t0);
      local.push(here - t0);
    }
    return { remote, local };
  } finally {
    await Promise.all([one.close(), other.close()]);
  }
}

async function relayMemory(site: RunningSite) {
  const doc = generateDocument(1000);
  const jsonBytes = Buffer.byteLength(stringifyDocument(doc));
  const gc = (globalThis as { gc?: () => void }).gc;
  if (!gc) throw new Error('run with node --expose-gc');
  const heap = async () => {
    for (let i = 0; i < 3; i++) {
      gc();
      await new Promise((ok) => setTimeout(ok, 50));
    }
    // The JavaScript heap and the byte arrays outside it, where encoded updates and socket buffers live.
    const { heapUsed, arrayBuffers } = process.memoryUsage();
    return heapUsed + arrayBuffers;
  };
  const Socket = originSocket(site.url) as unknown as typeof WebSocket;
  // A room lives while a connection holds it: a bare socket each, the same for empty and filled rooms.
  const hold = async (room: string) => {
    const s = new Socket(`${site.url.replace('http', 'ws')}/collab/${room}`);
    await new Promise((ok) => s.once('open', ok));
    return s;
  };
  const measure = async (fill: boolean) => {
    const before = await heap();
    const sockets: WebSocket[] = [];
    for (let i = 0; i < ROOMS; i++) {
      const room = newDocId();
      sockets.push(await hold(room));
      if (!fill) continue;
      const p = rawPeer(site.url, room);
      await p.synced;
      p.doc.transact(() => writeSharedDoc(p.doc, undefined, doc));
      // The relay has the whole document once a second participant's first sync brings it all back.
      const check = rawPeer(site.url, room);
      await check.synced;
      if (check.doc.getMap('nodes').size !== 1000) throw new Error('the room did not take the document');
      for (const peer of [p, check]) {
        peer.provider.destroy();
        peer.doc.destroy();
      }
    }
    const used = (await heap()) - before;
    for (const s of sockets) s.close();
    await new Promise((ok) => setTimeout(ok, 300));
    return used / ROOMS;
  };
  const empty = await measure(false);
  const filled = await measure(true);
  const perRoom = filled - empty;
  console.log(`relay memory per room with a 1,000-node document: ${(perRoom / 1024).toFixed(0)} KiB`);
  console.log(`  the document's JSON: ${(jsonBytes / 1024).toFixed(0)} KiB, ratio ${(perRoom / jsonBytes).toFixed(2)}× (goal: under 3×)`);
  console.log(`  baseline, an empty room with its connection: ${(empty / 1024).toFixed(1)} KiB`);
}

async function main() {
  const site = await startSite();
  try {
    if (SEEDS > 0) await convergence(site);
    const big = generateDocument(1000);
    const small: Document = { ...big, nodes: { n: { type: 'server', x: 0, y: 0, label: 'one' } }, edges: {}, texts: {}, boxes: {}, flows: {} };
    console.log(`edit→paint between two pages over loopback, ${EDITS} renames of the document:`);
    for (const [label, doc] of [['1,000-node diagram', big], ['one-node diagram', small]] as const) {
      const { remote, local } = await latency(site, doc);
      console.log(`  ${label}: in the other page median ${ms(pct(remote, 50))}, p95 ${ms(pct(remote, 95))} (goal: p95 under 50 ms)`);
      console.log(`    baseline, the same edit painted in its own page: median ${ms(pct(local, 50))}, p95 ${ms(pct(local, 95))}`);
    }
    await relayMemory(site);
  } finally {
    await site.close();
  }
}

void main().then(
  () => process.exit(0),
  (err) => {
    console.error(err);
    process.exit(1);
  },
);
