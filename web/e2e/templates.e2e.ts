import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { expect, test } from 'vitest';
import { DIST } from '../../stand-ins/site/server';
import { useDistSuite } from './support/suite';
import { readLibrary } from './support/site';

const suite = useDistSuite();

interface Entry {
  slug: string;
  nodes: number;
  edges: number;
}
const manifest = JSON.parse(readFileSync(join(DIST, 'templates/manifest.json'), 'utf8')) as { templates: Entry[] };
const templateFile = (slug: string) => JSON.parse(readFileSync(join(DIST, `templates/assets/${slug}.json`), 'utf8'));
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

test('every template link opens a full, fresh copy named after the template, with built-in icons only', async () => {
  expect(manifest.templates).toHaveLength(50);
  const page = await suite.chrome.context.newPage();
  const errors: string[] = [];
  const packChunks: string[] = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('request', (r) => {
    if (/\/assets\/(aws|azure|gcp|oci)-/.test(new URL(r.url()).pathname)) packChunks.push(r.url());
  });
  const ids = new Set<string>();
  for (const entry of manifest.templates) {
    const file = templateFile(entry.slug);
    await page.goto(`${suite.server.url}/?template=${entry.slug}`);
    await expect.poll(() => page.locator('.node-label').count(), { message: entry.slug }).toBe(entry.nodes);
    expect(await page.locator('.node-icon').count(), entry.slug).toBe(entry.nodes);
    expect(new URL(page.url()).search).toBe('');
    expect(await page.title()).toBe('vantrel — architecture diagrams you can verify');

    const id = await page.evaluate(() => localStorage.getItem('pellorn-last-doc'));
    expect(id, entry.slug).toMatch(UUID);
    expect(ids.has(id!)).toBe(false);
    ids.add(id!);
    await expect.poll(() => page.locator('.tab-name', { hasText: file.name }).count(), { message: entry.slug }).toBeGreaterThan(0);
    const stored = (await readLibrary(page, 'docs', id!)) as { doc: Record<string, unknown> };
    expect(stored.doc, entry.slug).toEqual({ ...file, id });
    expect(Object.keys(file.edges)).toHaveLength(entry.edges);
    expect(JSON.parse((await page.evaluate(() => localStorage.getItem('pellorn-icon-packs'))) ?? '[]')).toEqual([]);
  }
  expect(packChunks).toEqual([]);
  expect(errors).toEqual([]);
  await page.close();
}, 240_000);

test('opening one template twice gives two independent documents', async () => {
  const page = await suite.chrome.context.newPage();
  const slug = 'raft-config-store';
  const opened: string[] = [];
  for (let i = 0; i < 2; i++) {
    await page.goto(`${suite.server.url}/?template=${slug}`);
    await page.waitForSelector('.node-label');
    await expect.poll(() => page.evaluate(() => localStorage.getItem('pellorn-last-doc'))).not.toBe(opened[0] ?? null);
    opened.push((await page.evaluate(() => localStorage.getItem('pellorn-last-doc')))!);
  }
  expect(opened[0]).not.toBe(opened[1]);
  for (const id of opened) {
    await expect.poll(() => readLibrary(page, 'docs', id)).toMatchObject({ doc: { id, name: templateFile(slug).name } });
  }
  await page.close();
});

test('a slug without a template falls through to the default start, which reopens the last document', async () => {
  const page = await suite.chrome.context.newPage();
  await page.goto(`${suite.server.url}/?template=raft-config-store`);
  await page.waitForSelector('.node-label');
  const last = await page.evaluate(() => localStorage.getItem('pellorn-last-doc'));
  const asked: string[] = [];
  page.on('request', (r) => asked.push(new URL(r.url()).pathname));
  await page.goto(`${suite.server.url}/?template=no-such-template`);
  await page.waitForSelector('#root > *');
  await page.waitForTimeout(500);
  expect(asked).toContain('/templates/assets/no-such-template.json');
  expect(await page.evaluate(() => localStorage.getItem('pellorn-last-doc'))).toBe(last);
  await page.close();
});
