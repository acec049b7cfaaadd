import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { launchChromium, type RunningBrowser } from './support/browser';
import { buildHarness } from './support/harnessBuild';
import { startSite, type RunningSite } from '../../stand-ins/site/server';

let out: string;
let server: RunningSite;
let chrome: RunningBrowser;
let page: Page;

beforeAll(async () => {
  out = await mkdtemp(join(tmpdir(), 'vantrel-markup-'));
  await buildHarness(join(__dirname, 'safe-markup.harness.ts'), out);
  server = await startSite({ root: out });
  chrome = await launchChromium();
  page = await chrome.context.newPage();
  await page.goto(server.url + '/');
  await page.getByText('ready').waitFor();
}, 120_000);
afterAll(async () => {
  await chrome?.close();
  await server?.close();
  if (out) await rm(out, { recursive: true, force: true });
});

type Harness = { cleanSvg(m: string): Promise<string>; cleanHtml(m: string): Promise<string> };
const clean = (kind: keyof Harness, markup: string) => page.evaluate(([k, m]) => (window as unknown as { harness: Harness }).harness[k](m), [kind, markup] as const);

describe('the markup sanitiser', () => {
  test.each([
    ['a script element', '<svg><script>alert(1)</script><rect width="4" height="4"/></svg>', '<rect'],
    ['event handlers', '<svg onload="alert(1)"><circle r="3" onclick="alert(2)"/></svg>', '<circle'],
    ['a foreign object', '<svg><foreignObject><img src="x" onerror="alert(1)"></foreignObject><path d="M0 0h4"/></svg>', '<path'],
    ['a javascript link', '<svg><a href="javascript:alert(1)"><text>x</text></a></svg>', '<text'],
  ])('an SVG loses %s and keeps its drawing', async (_, dirty, kept) => {
    const result = await clean('cleanSvg', dirty);
    expect(result).toContain(kept);
    expect(result).not.toMatch(/script|onload|onclick|onerror|foreignObject|javascript:/i);
  });

  test('a template preview keeps every element and attribute it draws with', async () => {
    const svg = await readFile(resolve(__dirname, '../public/templates/assets/chat-messaging-app.svg'), 'utf8');
    const count = (markup: string) =>
      page.evaluate((m) => {
        const root = new DOMParser().parseFromString(m, 'image/svg+xml').documentElement;
        return [...root.querySelectorAll('*')].reduce((n, el) => n + 1 + el.attributes.length, 0);
      }, markup);
    expect(await count(await clean('cleanSvg', svg))).toBe(await count(svg));
  });

  test('HTML keeps text and block markup and loses scripts, handlers and frames', async () => {
    const dirty = '<h2>T</h2><p><strong>b</strong> <em>i</em> <code>c</code> <a href="https://a.test">l</a></p><blockquote><p>q</p></blockquote><pre><code>x</code></pre><ul><li>a</li></ul><hr><img src="/blog/images/a.png" alt="A" onerror="alert(1)"><script>alert(2)</script><iframe src="x"></iframe><a href="javascript:alert(3)">j</a>';
    expect(await clean('cleanHtml', dirty)).toBe(
      '<h2>T</h2><p><strong>b</strong> <em>i</em> <code>c</code> <a href="https://a.test">l</a></p><blockquote><p>q</p></blockquote><pre><code>x</code></pre><ul><li>a</li></ul><hr><img src="/blog/images/a.png" alt="A"><a>j</a>',
    );
  });
});
