// Home page benchmark on the built front end against the site stand-in: the time from a click to the
// painted frame with the rows, for opening the page and for a folder switch, with 2,000 documents in
// 200 folders next to an empty library in the same run; then one sync pass over 2,000 unchanged
// documents, counting its requests. Prints figures; asserts nothing. Needs `npm run build` first.
import { chromium, type Page } from 'playwright-core';
import { startSite, type RunningSite } from '../../stand-ins/site/server';

const ROUNDS = 10;
const FOLDERS = 200;
const PER_FOLDER = 10;
const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const now = new Date().toISOString();
const makeDoc = (id: string, n: number) => ({
  docVersion: 1,
  id,
  name: `service map ${n}`,
  nodes: Object.fromEntries(Array.from({ length: 6 }, (_, i) => [`n${i}`, { type: 'server', x: i * 120, y: 40, label: `svc ${i}` }])),
  edges: {},
  meta: { createdAt: now, modifiedAt: now },
});

// Page-side code as text: a click, then the first painted frame on which `ready` holds.
const CLICK = `(selector, ready) => new Promise((done) => {
  const target = document.querySelector(selector);
  const t0 = performance.now();
  const afterPaint = () => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => done(performance.now() - t0);
    channel.port2.postMessage(null);
  };
  const check = () => (eval(ready) ? afterPaint() : requestAnimationFrame(check));
  target.click();
  requestAnimationFrame(check);
})`;
const clickUntil = (page: Page, selector: string, ready: string) =>
  page.evaluate(`(${CLICK})(${JSON.stringify(selector)}, ${JSON.stringify(ready)})`) as Promise<number>;

/** Fills the page's library with the generated documents and folders. */
async function seed(page: Page) {
  await page.evaluate(
    ([folders, perFolder, docText]) =>
      new Promise<void>((resolve, reject) => {
        const open = indexedDB.open('pellorn', 3);
        open.onupgradeneeded = () => ['docs', 'versions', 'folders'].forEach((s) => open.result.createObjectStore(s));
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const tx = db.transaction(['docs', 'folders'], 'readwrite');
          const template = JSON.parse(docText as string);
          for (let f = 0; f < (folders as number); f++) {
            const folderId = `f${String(f).padStart(7, '0')}`;
            tx.objectStore('folders').put({ name: `team ${f}`, parentId: null }, folderId);
            for (let d = 0; d < (perFolder as number); d++) {
              const id = `doc-${f}-${d}`;
              tx.objectStore('docs').put({ doc: { ...template, id, name: `service map ${f}-${d}` }, folderId, savedAt: new Date(Date.now() - d * 1000).toISOString() }, id);
            }
          }
          tx.oncomplete = () => {
            db.close();
            resolve();
          };
          tx.onerror = () => reject(tx.error);
        };
      }),
    [FOLDERS, PER_FOLDER, JSON.stringify(makeDoc('x', 0))] as const,
  );
}

async function signedInPage(site: RunningSite, browser: import('playwright-core').Browser, fill: boolean) {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  const page = await context.newPage();
  await page.request.post(site.url + '/api/auth/signup', { data: { email: `u${Math.random()}@example.com`, password: 'long enough' } });
  await page.goto(site.url + '/api/me');
  if (fill) await seed(page);
  await page.goto(site.url + '/');
  await page.locator('.home').waitFor();
  return { page, close: () => context.close() };
}

async function pageFigures(site: RunningSite, browser: import('playwright-core').Browser, fill: boolean) {
  const { page, close } = await signedInPage(site, browser, fill);
  const open: number[] = [];
  const folder: number[] = [];
  for (let r = 0; r < ROUNDS; r++) {
    await page.locator('.home .wm').click();
    await page.getByRole('button', { name: 'My diagrams' }).waitFor();
    open.push(await clickUntil(page, '.ld-nav .ld-cta', "document.querySelector('.home-list .home-row, .home-empty')"));
    if (fill) {
      const i = r % FOLDERS;
      folder.push(
        await clickUntil(page, `.home-folder:nth-child(${i + 1})`, "document.querySelector('.home-crumb.current')?.textContent.startsWith('team') && document.querySelectorAll('.home-doc').length > 0"),
      );
      await page.getByRole('button', { name: 'All diagrams' }).click();
    }
  }
  await close();
  return { open: median(open), folder: fill ? median(folder) : NaN };
}

async function main() {
  const site = await startSite();
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
  try {
    // The page figures measure the page alone: the cloud pass is turned away at its listing.
    site.setAnswer('GET /api/docs/', { status: 503, body: { error: 'benchmark' } });
    const empty = await pageFigures(site, browser, false);
    const full = await pageFigures(site, browser, true);
    console.log(`median of ${ROUNDS}; baseline: the same page with an empty library (the first start's sample only)`);
    console.log('library                     click→rows painted: open page ms   folder switch ms');
    console.log(`empty                       ${empty.open.toFixed(1).padStart(31)}   ${'—'.padStart(16)}`);
    console.log(`${FOLDERS * PER_FOLDER} docs in ${FOLDERS} folders    ${full.open.toFixed(1).padStart(31)}   ${full.folder.toFixed(1).padStart(16)}`);
    console.log(`ratio open page full/empty: ${(full.open / empty.open).toFixed(2)}×`);
    site.setAnswer('GET /api/docs/', null);

    // Sync: the first pass pulls the 2,000 cloud documents; the second finds them unchanged.
    const context = await browser.newContext();
    const page = await context.newPage();
    const cookie = (await page.request.post(site.url + '/api/auth/signup', { data: { email: 'sync@example.com', password: 'long enough' } })).headers()['set-cookie'].split(';')[0];
    for (let i = 0; i < FOLDERS * PER_FOLDER; i++) {
      await fetch(`${site.url}/api/docs/cloud-${i}`, { method: 'PUT', headers: { cookie }, body: JSON.stringify({ doc: makeDoc(`cloud-${i}`, i), folderId: null }) });
    }
    const pass = async () => {
      const from = site.received.length;
      const t0 = performance.now();
      const listed = page.waitForResponse((r) => r.url().endsWith('/api/docs/'));
      await page.goto(site.url + '/');
      await listed;
      await page.waitForResponse((r) => r.url().endsWith('/api/docs/folders/all'), { timeout: 120_000 });
      const ms = performance.now() - t0;
      await page.waitForTimeout(1500);
      const mine = site.received.slice(from).filter((r) => r.path.startsWith('/api/docs'));
      const gets = mine.filter((r) => r.method === 'GET' && r.path !== '/api/docs/').length;
      const puts = mine.filter((r) => r.method === 'PUT').length;
      return { ms, gets, puts };
    };
    const first = await pass();
    const second = await pass();
    console.log('sync pass over 2,000 cloud documents        page load→folder push ms   GETs beyond the listing   PUTs');
    console.log(`first (pulls everything)                    ${first.ms.toFixed(0).padStart(24)}   ${String(first.gets).padStart(23)}   ${first.puts}`);
    console.log(`second (all unchanged)                      ${second.ms.toFixed(0).padStart(24)}   ${String(second.gets).padStart(23)}   ${second.puts}`);
    await context.close();
  } finally {
    await browser.close();
    await site.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
