import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { expect, test } from 'vitest';
import { DIST } from '../../stand-ins/site/server';
import { EDITOR_URL, SITE_URL } from '../src/shared/settings';
import { useDistSuite } from './support/suite';

const suite = useDistSuite();
const COPY = 'div[style*="max-width: 720px"]';

test('with scripts off the page shell shows its crawlable copy with working links', async () => {
  const page = await suite.chrome.context.newPage();
  const cdp = await suite.chrome.context.newCDPSession(page);
  await cdp.send('Emulation.setScriptExecutionDisabled', { value: true });
  await page.goto(suite.server.url + '/');
  const copy = page.locator(`#root > ${COPY}`);
  expect(await copy.locator('h1').textContent()).toContain('vantrel');
  const hrefs = await copy.locator('a').evaluateAll((as) => as.map((a) => (a as HTMLAnchorElement).getAttribute('href')));
  expect(hrefs).toEqual([EDITOR_URL, '/templates/', '/blog/']);
  expect(await copy.evaluate((el) => getComputedStyle(el).maxWidth)).toBe('720px');
  const templates = await page.request.get(suite.server.url + '/templates/manifest.json');
  expect(templates.ok()).toBe(true);
  await page.close();
});

test('once the front end has mounted no trace of the crawlable copy remains', async () => {
  const page = await suite.chrome.context.newPage();
  await page.goto(suite.server.url + '/');
  await page.waitForSelector('#root > *');
  await expect.poll(() => page.locator(COPY).count()).toBe(0);
  expect(await page.getByText('Deterministic verification: every guarantee').count()).toBe(0);
  expect(await page.locator('#root').count()).toBe(1);
  await page.close();
});

test('the head carries its elements in order, the structured data, and the bundle before the stylesheet', () => {
  const html = readFileSync(join(DIST, 'index.html'), 'utf8');
  const head = html.slice(html.indexOf('<head>'), html.indexOf('</head>'));
  const order = [
    '<meta charset="UTF-8"',
    '<meta name="viewport" content="width=device-width, initial-scale=1.0"',
    '<title>',
    '<meta name="description"',
    `<link rel="canonical" href="${SITE_URL}"`,
    '<meta name="robots" content="index, follow"',
    '<meta name="theme-color" content="#0d1117"',
    '<meta property="og:type" content="website"',
    '<meta property="og:site_name"',
    '<meta property="og:url"',
    '<meta property="og:title"',
    '<meta property="og:description"',
    `<meta property="og:image" content="${SITE_URL}og-image.png"`,
    '<meta property="og:image:width" content="1200"',
    '<meta property="og:image:height" content="630"',
    '<meta name="twitter:card" content="summary_large_image"',
    '<meta name="twitter:image"',
    '<meta name="twitter:title"',
    '<meta name="twitter:description"',
    '<script type="application/ld+json">',
    '<link rel="icon" href="/favicon.ico" sizes="48x48"',
    '<link rel="icon" href="/favicon.svg" type="image/svg+xml"',
    '<link rel="apple-touch-icon" href="/apple-touch-icon.png"',
    '<script type="module" crossorigin src="/assets/index-',
    '<link rel="stylesheet" crossorigin href="/assets/index-',
  ];
  const at = order.map((s) => head.indexOf(s));
  expect(at.every((i) => i >= 0), order.filter((_, i) => at[i] < 0).join(', ')).toBe(true);
  expect([...at].sort((a, b) => a - b)).toEqual(at);
  const ld = JSON.parse(head.slice(head.indexOf('>', head.indexOf('application/ld+json')) + 1, head.indexOf('</script>')));
  expect(ld).toMatchObject({
    '@type': 'SoftwareApplication',
    name: 'vantrel',
    url: SITE_URL,
    applicationCategory: 'DeveloperApplication',
    operatingSystem: 'Web browser',
  });
  expect(ld.description.length).toBeGreaterThan(20);
  expect(ld.featureList).not.toContain('\n');
  expect(html.match(/id="root"/g)).toHaveLength(1);
  expect(html.match(/<script/g)).toHaveLength(2);
});

/** Width, height and PNG colour type (2 RGB, 6 RGBA) from a PNG header. */
const pngInfo = (b: Buffer) => [b.readUInt32BE(16), b.readUInt32BE(20), b[25]];

test('the icons and the social-preview picture are served at their sizes', async () => {
  const get = async (path: string) => Buffer.from(await (await suite.chrome.context.request.get(suite.server.url + path)).body());
  expect(pngInfo(await get('/og-image.png'))).toEqual([1200, 630, 2]);
  expect(pngInfo(await get('/apple-touch-icon.png'))).toEqual([180, 180, 6]);
  expect(pngInfo(await get('/favicon-48.png'))).toEqual([48, 48, 6]);
  expect(pngInfo(await get('/icon-192.png'))).toEqual([192, 192, 6]);
  expect(pngInfo(await get('/icon-512.png'))).toEqual([512, 512, 6]);
  const ico = await get('/favicon.ico');
  expect([ico.readUInt16LE(2), ico.readUInt16LE(4)]).toEqual([1, 3]);
  const images = [0, 1, 2].map((i) => {
    const size = ico.readUInt32LE(6 + 16 * i + 8);
    const offset = ico.readUInt32LE(6 + 16 * i + 12);
    return pngInfo(ico.subarray(offset, offset + size));
  });
  expect(images).toEqual([[16, 16, 6], [32, 32, 6], [48, 48, 6]]);
  const robots = await (await suite.chrome.context.request.get(suite.server.url + '/robots.txt')).text();
  expect(robots).toMatch(/^User-agent: \*\nAllow: \/\nDisallow: \/admin\nDisallow: \/api\/\n\nSitemap: https:\/\/\S+\n$/);
});
