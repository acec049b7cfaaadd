import { readFileSync, readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { DocumentSchema, parseDocument, stringifyDocument, type Document } from '@vantrel/document';
import { ICON_BY_KEY } from '../src/catalog';
import { buildContent } from './buildContent';
import { BLOG_DIAGRAMS, TEMPLATE_SLUGS } from './catalogue';
import { checkBlogDocument, checkFileLayout, checkLayout, checkManifest, checkTemplateDocument } from './checkContent';
import { drawPreview, num, previewRoute } from './preview';
import { FAVICON_SVG, llmsTxt, robotsTxt } from './site/siteFiles';
import { EDITOR_URL, SITE_URL } from './site/siteSettings';

const publicDir = join(dirname(fileURLToPath(import.meta.url)), '..', 'public');
const read = (path: string) => readFileSync(join(publicDir, path), 'utf8');
const shipped = (folder: string) => readdirSync(join(publicDir, folder)).map((f) => `${folder}/${f}`);

describe('shipped content', () => {
  it('is exactly what the generator writes, byte for byte, with no stray file', () => {
    const built = buildContent();
    const onDisk = [...shipped('templates/assets'), 'templates/manifest.json', ...shipped('blog/assets'), 'robots.txt', 'llms.txt', 'favicon.svg'].sort();
    expect(onDisk).toEqual([...built.keys()].sort());
    for (const [path, text] of built) expect(read(path), path).toBe(text);
    expect(buildContent()).toEqual(built);
  });

  it('holds the 50 templates and their catalogue within every rule', () => {
    const docs: Record<string, Record<string, unknown>> = {};
    const problems: string[] = [];
    for (const slug of TEMPLATE_SLUGS) {
      const text = read(`templates/assets/${slug}.json`);
      problems.push(...checkFileLayout(slug, text));
      docs[slug] = JSON.parse(text);
      problems.push(...checkTemplateDocument(slug, docs[slug]));
    }
    const manifest = read('templates/manifest.json');
    problems.push(...checkFileLayout('manifest', manifest), ...checkManifest(JSON.parse(manifest), docs));
    expect(problems).toEqual([]);
  });

  it('holds the five blog diagrams within their rules', () => {
    const problems = BLOG_DIAGRAMS.flatMap(({ file, id }) => {
      const text = read(`blog/assets/${file}.json`);
      return [...checkFileLayout(file, text), ...checkBlogDocument(id, JSON.parse(text))];
    });
    expect(problems).toEqual([]);
  });

  it('reads every document as the same one in its file form, its canonical form and with a final line feed', () => {
    const paths = [...TEMPLATE_SLUGS.map((s) => `templates/assets/${s}.json`), ...BLOG_DIAGRAMS.map((b) => `blog/assets/${b.file}.json`)];
    for (const path of paths) {
      const text = read(path);
      const doc = parseDocument(text);
      expect(DocumentSchema.safeParse(JSON.parse(text)).success, path).toBe(true);
      expect(parseDocument(stringifyDocument(doc)), path).toEqual(doc);
      expect(parseDocument(`${text}\n`), path).toEqual(doc);
      for (const n of Object.values(doc.nodes)) expect(ICON_BY_KEY[n.type], `${path} ${n.type}`).toBeDefined();
    }
  });
});

const doc = (nodes: Document['nodes'], edges: Document['edges'], name = 'Test'): Document => ({
  docVersion: 1,
  id: 'd',
  name,
  nodes,
  edges,
  meta: { createdAt: '', modifiedAt: '' },
});
const at = (x: number, y: number) => ({ type: 'server', label: 'n', x, y });

describe('preview drawing', () => {
  it.each([
    ['bottom to bottom at one height merges into a straight segment', at(0, 0), at(300, 0), 'bottom', 'bottom', [[75, 100], [375, 100]]],
    ['right to top ending on the source row merges', at(0, 0), at(300, 50), 'right', 'top', [[150, 50], [375, 50]]],
    ['right to left at one height keeps one flat corner', at(0, 0), at(300, 0), 'right', 'left', [[150, 50], [225, 50], [300, 50]]],
    ['top to bottom in one column keeps one flat corner', at(0, 300), at(0, 0), 'top', 'bottom', [[75, 300], [75, 200], [75, 100]]],
    ['right to left across rows bends twice', at(0, 0), at(300, 200), 'right', 'left', [[150, 50], [225, 50], [225, 250], [300, 250]]],
  ] as const)('%s', (_, a, b, fromSide, toSide, want) => {
    const d = doc({ a, b }, { e1: { from: 'a', to: 'b', fromSide, toSide } });
    expect(previewRoute(d, 'e1').map((p) => [p.x, p.y])).toEqual(want);
  });

  it('escapes the name in aria-label and texts, and prints numbers in their shortest form', () => {
    const d = doc({ a: { ...at(0, 0), label: 'R&D <api>' } }, {}, 'Cache & queue');
    const svg = drawPreview(d);
    expect(svg).toContain('aria-label="Cache &amp; queue"');
    expect(svg).toContain('>R&amp;D &lt;api&gt;</text>');
    expect(svg).toContain('viewBox="-46 -46 242 192"');
    expect([num(0.1 + 0.2), num(-0), num(12), num(6.4 * 3 + 16)]).toEqual(['0.3', '0', '12', '35.2']);
  });

  it('finds overlapping nodes, edges through nodes and colliding labels', () => {
    const d = doc(
      { a: at(0, 0), b: at(100, 50), c: at(300, 0), d: at(600, 0) },
      { e1: { from: 'a', to: 'd', fromSide: 'right', toSide: 'left' } },
    );
    const found = checkLayout('t', d).join('\n');
    expect(found).toContain('nodes a and b overlap');
    expect(found).toContain('edge e1 runs through node c');
    const clean = doc({ a: at(0, 0), c: at(300, 0) }, { e1: { from: 'a', to: 'c', fromSide: 'right', toSide: 'left', label: 'ok' } });
    expect(checkLayout('t', clean)).toEqual([]);
  });
});

describe('crawler files', () => {
  it('name the hosts of the deployment settings, as the page shell does', () => {
    const shell = readFileSync(join(publicDir, '..', 'index.html'), 'utf8');
    const hosts = [...`${shell}\n${llmsTxt()}\n${robotsTxt()}`.matchAll(/https:\/\/[^\s"'<>/);]*vantrel[^\s"'<>/);]*/g)].map((m) => m[0]);
    expect(hosts.length).toBeGreaterThan(10);
    expect(hosts.filter((h) => h !== SITE_URL && h !== EDITOR_URL)).toEqual([]);
  });

  it('keeps crawlers out of /admin and /api/ and names the sitemap setting', () => {
    expect(robotsTxt('https://example.test/sitemap.xml')).toBe(
      'User-agent: *\nAllow: /\nDisallow: /admin\nDisallow: /api/\n\nSitemap: https://example.test/sitemap.xml\n',
    );
  });

  it('describes the product in 30 lines of Markdown with four sections of absolute links', () => {
    const text = llmsTxt();
    const lines = text.split('\n');
    expect(text.endsWith('\n')).toBe(true);
    expect(lines.slice(0, -1)).toHaveLength(30);
    expect(lines[0]).toMatch(/^# \S/);
    expect(lines.filter((l) => l.startsWith('> ')).length).toBeGreaterThan(0);
    expect(lines.filter((l) => l.startsWith('## '))).toHaveLength(4);
    for (const [, url] of text.matchAll(/\]\(([^)]+)\)/g)) expect(url).toMatch(/^https:\/\//);
  });

  it('draws the product mark exactly', () => {
    expect(read('favicon.svg')).toBe(FAVICON_SVG);
    expect(FAVICON_SVG).toContain('viewBox="0 0 24 24"');
    expect(FAVICON_SVG).toContain('<path d="M6 17L12 6l6 11" fill="none" stroke="#5FD9F5" stroke-width="2"');
  });
});
