import { describe, expect, it } from 'vitest';
import { BUILTIN_ICONS } from './builtinIcons';
import type { Icon } from './icon';
import { PACK as AWS } from './packs/aws';
import { PACK as AZURE } from './packs/azure';
import { PACK as GCP } from './packs/gcp';
import { PACK as OCI } from './packs/oci';
import { EDGE_PATTERNS, NODE_PATTERNS } from './patterns';
import { artPrefix } from '../../tools/packSvg';

interface Tag {
  name: string;
  attrs: Record<string, string>;
}

/** The start tags of a fragment; fails on anything that is not a self-closed tag. */
function tags(svg: string): Tag[] {
  const out: Tag[] = [];
  const rest = svg.replace(/<(\w+)((?:\s+[\w:-]+="[^"]*")*)\s*\/>/g, (_m, name: string, attrText: string) => {
    const attrs: Record<string, string> = {};
    for (const [, k, v] of attrText.matchAll(/([\w:-]+)="([^"]*)"/g)) attrs[k] = v;
    out.push({ name, attrs });
    return '';
  });
  expect(rest, 'only self-closed elements').toBe('');
  return out;
}

const GEOMETRY: Record<string, string[]> = {
  circle: ['cx', 'cy', 'r'],
  ellipse: ['cx', 'cy', 'rx', 'ry'],
  rect: ['x', 'y', 'width', 'height', 'rx'],
  path: ['d'],
};

// The few glyphs that carry one styling attribute on one element.
const ICON_EXTRAS: Record<string, [string, string]> = {
  region: ['stroke-dasharray', '4 3'],
  iac: ['opacity', '0.6'],
  ratelimiter: ['opacity', '0.7'],
};
const PATTERN_EXTRAS: Record<string, [string, string]> = {
  idempotent: ['opacity', '0.55'],
  hedged: ['opacity', '0.55'],
  compressed: ['opacity', '0.55'],
  sharded: ['opacity', '0.55'],
  canary: ['opacity', '0.9'],
  standby: ['opacity', '0.45'],
};

function checkOutline(key: string, svg: string, maxElements: number, extra: [string, string] | undefined) {
  const elements = tags(svg);
  expect(elements.length, key).toBeGreaterThanOrEqual(1);
  expect(elements.length, key).toBeLessThanOrEqual(maxElements);
  const extras: string[] = [];
  for (const { name, attrs } of elements) {
    const geometry = GEOMETRY[name];
    expect(geometry, `${key}: <${name}>`).toBeDefined();
    for (const a of geometry) expect(attrs[a], `${key}: <${name}> ${a}`).toBeDefined();
    if (name === 'rect') expect(Number(attrs.rx), `${key}: rect corners`).toBeGreaterThan(0);
    for (const [a, v] of Object.entries(attrs)) {
      if (!geometry.includes(a)) extras.push(`${a}=${v}`);
    }
    for (const [a, v] of Object.entries(attrs)) {
      if (a === 'd') expect(v, `${key}: path data`).toMatch(/^[MmLlHhVvCcSsQqTtAaZz0-9.,\s-]+$/);
      else if (geometry.includes(a)) expect(Number.isFinite(Number(v)), `${key}: ${a}="${v}"`).toBe(true);
    }
  }
  expect(extras, key).toEqual(extra ? [`${extra[0]}=${extra[1]}`] : []);
}

describe('outline artwork', () => {
  it.each(BUILTIN_ICONS.map((i) => [i.key, i] as const))('icon %s uses only plain outline shapes', (key, icon) => {
    checkOutline(key, icon.svg, 7, ICON_EXTRAS[key]);
  });

  it.each([...EDGE_PATTERNS, ...NODE_PATTERNS].map((p) => [p.key, p.svg] as const))(
    'pattern %s uses only plain outline shapes',
    (key, svg) => {
      checkOutline(key, svg, 4, PATTERN_EXTRAS[key]);
    },
  );

  it('gives no two built-in icons the same drawing', () => {
    const seen = new Map<string, string>();
    for (const icon of BUILTIN_ICONS) {
      expect(seen.get(icon.svg), `${icon.key} repeats`).toBeUndefined();
      seen.set(icon.svg, icon.key);
    }
  });
});

const PACKS = [AWS, AZURE, GCP, OCI];

const OCI_BOXES: Record<string, string> = {
  'oci.compute': '0 0 42 42',
  'oci.adb': '0 0 46 42',
  'oci.objectstorage': '0 0 42 42',
  'oci.oke': '0 0 42 42',
  'oci.streaming': '0 0 42 42',
  'oci.queue': '0 0 42.33 42',
  'oci.apigw': '0 0 42 43.08',
  'oci.functions': '0 0 42 42',
  'oci.exadata': '0 0 31.7 42',
  'oci.mysql': '0 0 37.13 42',
  'oci.nosql': '0 0 37.8 42',
  'oci.lb': '0 0 42.38 42',
};

describe('cloud packs', () => {
  it('have their ids, names, sizes, categories and view boxes', () => {
    expect(PACKS.map((p) => [p.id, p.name, p.icons.length])).toEqual([
      ['aws', 'AWS', 17],
      ['azure', 'Azure', 13],
      ['gcp', 'Google Cloud', 12],
      ['oci', 'Oracle Cloud', 12],
    ]);
    const boxes = (p: typeof AWS) => [...new Set(p.icons.map((i) => i.vb))];
    expect(boxes(AWS)).toEqual(['0 0 64 64']);
    expect(boxes(AZURE)).toEqual(['0 0 18 18']);
    expect(boxes(GCP)).toEqual(['0 0 24 24']);
    expect(Object.fromEntries(OCI.icons.map((i) => [i.key, i.vb]))).toEqual(OCI_BOXES);
    for (const [pack, category] of [[AWS, 'AWS'], [AZURE, 'Azure'], [GCP, 'Google Cloud'], [OCI, 'Oracle Cloud']] as const) {
      for (const icon of pack.icons) expect(icon.category).toBe(category);
    }
  });

  it('give every icon a prefixed key, a built-in kind and full-colour artwork, fields in order', () => {
    const builtin = new Set(BUILTIN_ICONS.map((i) => i.key));
    for (const pack of PACKS) {
      for (const icon of pack.icons) {
        expect(icon.key.startsWith(`${pack.id}.`), icon.key).toBe(true);
        expect(builtin.has(icon.behavesAs!), `${icon.key} → ${icon.behavesAs}`).toBe(true);
        expect(icon.full).toBe(true);
        expect(icon.svg.length, icon.key).toBeGreaterThan(0);
        expect(Object.keys(icon)).toEqual(['key', 'label', 'category', 'svg', 'syn', 'behavesAs', 'full', 'vb']);
      }
    }
  });

  it.each(PACKS.flatMap((p) => p.icons).map((i) => [i.key, i] as const))(
    'artwork of %s keeps its ids, references and classes to its own prefix and loads nothing',
    (key, icon: Icon) => {
      const prefix = artPrefix(key);
      const svg = icon.svg;
      for (const [, id] of svg.matchAll(/\sid="([^"]*)"/g)) expect(id.startsWith(prefix), `id ${id}`).toBe(true);
      for (const [, cls] of svg.matchAll(/\sclass="([^"]*)"/g))
        for (const c of cls.split(/\s+/)) expect(c.startsWith(prefix), `class ${c}`).toBe(true);
      for (const [, ref] of svg.matchAll(/url\(\s*['"]?([^'")]*)/g)) expect(ref.startsWith(`#${prefix}`), `url(${ref})`).toBe(true);
      for (const [, ref] of svg.matchAll(/href="([^"]*)"/g)) expect(ref.startsWith(`#${prefix}`), `href ${ref}`).toBe(true);
      for (const [, css] of svg.matchAll(/<style[^>]*>([\s\S]*?)<\/style>/g))
        for (const [, selectors] of css.matchAll(/([^{}]+)\{/g))
          for (const sel of selectors.split(','))
            for (const [, name] of sel.matchAll(/[.#]([\w-]+)/g)) expect(name.startsWith(prefix), `selector ${sel}`).toBe(true);
      expect(svg).not.toMatch(/<script|<foreignObject|\son\w+=|javascript:|<svg[\s>]/i);
    },
  );
});
