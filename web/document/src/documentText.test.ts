import { describe, expect, it } from 'vitest';
import { ZodError } from 'zod';
import { UnwritableValueError } from './canonicalJson';
import { DocumentSchema, madeByNewerVersion, parseDocument, stringifyDocument, type Document } from './index';
import { invalidText } from './testing/mutations';
import { randomDocument, seededRng } from './testing/randomDocument';

const GOLDEN = `{
  "docVersion": 1,
  "edges": {
    "e1": {
      "from": "n1",
      "fromSide": "right",
      "to": "7",
      "toSide": "left"
    }
  },
  "id": "sample-checkout",
  "meta": {
    "createdAt": "2026-07-08T00:00:00.000Z",
    "modifiedAt": "2026-07-08T00:00:00.000Z"
  },
  "name": "checkout-platform",
  "nodes": {
    "7": {
      "label": "Load Balancer",
      "type": "lb",
      "x": 312,
      "y": 264
    },
    "12": {
      "label": "Postgres",
      "type": "database",
      "w": 160,
      "x": 848,
      "y": 336
    },
    "n1": {
      "label": "Users",
      "type": "user",
      "x": 64,
      "y": 264
    }
  }
}
`;

const base = (extra: Partial<Document> = {}): Document => ({
  docVersion: 1,
  id: 'd',
  name: '',
  nodes: {},
  edges: {},
  meta: { createdAt: 'c', modifiedAt: 'm' },
  ...extra,
});
/** The canonical text of an arbitrary value placed where the writer does not look at its shape. */
const written = (value: unknown) => stringifyDocument(base({ purpose: value as string }));
const member = (value: unknown) => written(value).split('\n').find((l) => l.startsWith('  "purpose"'))!.slice('  "purpose": '.length).replace(/,$/, '');

describe('stringifyDocument', () => {
  it('writes the canonical text byte for byte', () => {
    // Built in another key order than the text, with ids the writer must order numerically first.
    const doc = {
      nodes: {
        n1: { y: 264, x: 64, type: 'user', label: 'Users' },
        '12': { type: 'database', x: 848, y: 336, w: 160, label: 'Postgres' },
        '7': { label: 'Load Balancer', type: 'lb', x: 312, y: 264, h: undefined },
      },
      name: 'checkout-platform',
      meta: { modifiedAt: '2026-07-08T00:00:00.000Z', createdAt: '2026-07-08T00:00:00.000Z' },
      edges: { e1: { toSide: 'left', to: '7', fromSide: 'right', from: 'n1' } },
      id: 'sample-checkout',
      docVersion: 1,
    } as Document;
    const before = JSON.stringify(doc);
    expect(stringifyDocument(doc)).toBe(GOLDEN);
    expect(JSON.stringify(doc)).toBe(before);
    expect(parseDocument(GOLDEN)).toEqual(doc);
  });

  it('orders keys: array indices numerically, then the rest by code units', () => {
    const keys = ['a', 'B', '9a', '4294967295', '12345678901', '09', '4294967294', '10', '9', '0', '_', 'é'];
    const text = written(Object.fromEntries(keys.map((k) => [k, 1])));
    const inner = text.slice(text.indexOf('"purpose": {'));
    const order = [...inner.matchAll(/^ {4}"([^"]*)"/gm)].map((m) => m[1]);
    expect(order).toEqual(['0', '9', '10', '4294967294', '09', '12345678901', '4294967295', '9a', 'B', '_', 'a', 'é']);
  });

  it.each([
    [60000, '60000'],
    [6e4, '60000'],
    [0.1, '0.1'],
    [1e21, '1e+21'],
    [1e-7, '1e-7'],
    [-0, '0'],
    [-1.5, '-1.5'],
    [5e-324, '5e-324'],
  ])('writes the number %s as %s', (value, text) => {
    expect(member(value)).toBe(text);
  });

  it.each([
    ['control characters', '\u0000\b\t\n\f\r\u001f', '"\\u0000\\b\\t\\n\\f\\r\\u001f"'],
    ['quote and reverse solidus', '"\\', '"\\"\\\\"'],
    ['solidus and non-ASCII as they are', '/ · 😀 \u2028', '"/ · 😀 \u2028"'],
    ['lone surrogates escaped', '\ud800x\udfff', '"\\ud800x\\udfff"'],
  ])('escapes strings: %s', (_name, value, text) => {
    expect(member(value)).toBe(text);
  });

  it('leaves out undefined members, writes empty containers compactly, ends with one line feed', () => {
    const text = stringifyDocument(base({ purpose: undefined, texts: {}, mind: { m: { text: '', parent: null, order: 0 } } }));
    expect(text).not.toContain('purpose');
    expect(text).toContain('"texts": {}');
    expect(text).toContain('"edges": {}');
    expect(text).toContain('"parent": null');
    expect(text.endsWith('}\n')).toBe(true);
    expect(text.endsWith('\n\n')).toBe(false);
    expect(text).not.toContain('\r');
    expect(text).not.toMatch(/ \n/);
  });

  it('writes an own "__proto__" key as an ordinary member without touching prototypes', () => {
    const links = JSON.parse('{"__proto__": {"polluted": "yes"}, "a": "1"}');
    const text = written(links);
    expect(text).toContain('"__proto__": {\n      "polluted": "yes"\n    },');
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
  });

  it.each([
    ['NaN', { x: NaN }, 'purpose.x'],
    ['Infinity', { x: [1, Infinity] }, 'purpose.x[1]'],
    ['-Infinity', -Infinity, 'purpose'],
    ['an undefined array element', [1, undefined], 'purpose[1]'],
    ['a hole in an array', [1, , 3], 'purpose[1]'], // eslint-disable-line no-sparse-arrays
    ['a function array element', [() => 1], 'purpose[0]'],
  ])('refuses to write %s (JSON would write null)', (_name, value, path) => {
    let error: unknown;
    try {
      written(value);
    } catch (e) {
      error = e;
    }
    expect(error).toBeInstanceOf(UnwritableValueError);
    expect((error as UnwritableValueError).path).toBe(path);
  });

  it('orders each record by its own keys, and a large map again after it changed in place', () => {
    // Records sharing a first key but not their key lists, and a map past the size whose order is kept.
    const nodes: Record<string, Document['nodes'][string]> = {};
    for (let i = 30; i > 0; i--) nodes[`n${i}`] = i % 2 ? { type: 's', x: i, y: 0, label: '' } : { type: 's', label: '', w: 90, x: i, y: 0 };
    const doc = base({ nodes });
    const order = (text: string) => [...text.slice(text.indexOf('"nodes": {')).matchAll(/^ {4}"([^"]*)"/gm)].map((m) => m[1]);
    const first = stringifyDocument(doc);
    expect(order(first)).toEqual(Object.keys(nodes).sort());
    expect(first).toContain('"n2": {\n      "label": "",\n      "type": "s",\n      "w": 90,\n      "x": 2,');
    expect(first).toContain('"n3": {\n      "label": "",\n      "type": "s",\n      "x": 3,');
    delete nodes.n7;
    nodes['5'] = { type: 's', x: 5, y: 5, label: '' };
    nodes.a0 = { type: 's', x: 0, y: 0, label: '' };
    expect(order(stringifyDocument(doc))).toEqual(['5', ...Object.keys(nodes).filter((k) => k !== '5').sort()]);
  });

  it.each([
    ['a nested record out of order', { a: 1, b: { d: 1, c: 2 } }, '{\n    "a": 1,\n    "b": {\n      "c": 2,\n      "d": 1\n    }\n  }'],
    ['records out of order in an array', [{ a: 1 }, { g: 1, f: 2 }], '[\n    {\n      "a": 1\n    },\n    {\n      "f": 2,\n      "g": 1\n    }\n  ]'],
    ['an own toJSON function', { a: 1, toJSON: () => 'called' }, '{\n    "a": 1\n  }'],
    ['an inherited toJSON', new Date(0), '{}'],
  ])('writes a record already in order with %s inside it as JSON would write its canonical copy', (_name, value, text) => {
    expect(written(value)).toContain(`"purpose": ${text}\n}`);
  });

  it('writes the same document twice identically', () => {
    const doc = randomDocument(seededRng(7));
    expect(stringifyDocument(doc)).toBe(stringifyDocument(doc));
  });
});

describe('parseDocument', () => {
  it.each([
    ['a list', '[]'],
    ['a number', '3'],
    ['null', 'null'],
    ['a string', '"doc"'],
  ])('refuses %s by validation', (_name, text) => {
    expect(() => parseDocument(text)).toThrow(ZodError);
  });

  it('throws the JSON parser error on malformed text', () => {
    expect(() => parseDocument('{"docVersion": 1,')).toThrow(SyntaxError);
  });

  it('drops unknown top-level keys', () => {
    const doc = parseDocument(JSON.stringify({ ...base(), shareToken: 's', extra: { a: 1 } }));
    expect(Object.keys(doc).sort()).toEqual(['docVersion', 'edges', 'id', 'meta', 'name', 'nodes']);
  });

  it('skips one leading byte-order mark, and only one', () => {
    const text = stringifyDocument(base());
    expect(parseDocument('\ufeff' + text)).toEqual(parseDocument(text));
    expect(() => parseDocument('\ufeff\ufeff' + text)).toThrow(SyntaxError);
    expect(() => parseDocument(' \ufeff' + text)).toThrow(SyntaxError);
  });

  it('keeps an element whose id is "__proto__" and writes it back unchanged', () => {
    const text = stringifyDocument(base({ nodes: { ['__proto__']: node(), a: node() } }));
    const doc = parseDocument(text);
    expect(Object.keys(doc.nodes)).toEqual(['__proto__', 'a']);
    expect(Object.getPrototypeOf(doc.nodes)).toBe(Object.prototype);
    expect(stringifyDocument(doc)).toBe(text);
  });

  it('keeps the text order of map keys (index keys first)', () => {
    const doc = parseDocument(JSON.stringify(base({ nodes: { b: node(), '10': node(), a: node(), '2': node() } })));
    expect(Object.keys(doc.nodes)).toEqual(['2', '10', 'b', 'a']);
  });
});

function node() {
  return { type: 's', x: 0, y: 0, label: '' };
}

describe('file format properties', () => {
  const rng = seededRng(20260708);
  const docs = Array.from({ length: 200 }, () => randomDocument(rng));
  // Generous limits: the rounds are cheap alone but share slow CI machines.
  const SLOW = 30_000;

  it('random valid documents survive write, read, write byte-identically', () => {
    for (const doc of docs) {
      expect(DocumentSchema.safeParse(doc).success).toBe(true);
      const text = stringifyDocument(doc);
      expect(stringifyDocument(parseDocument(text))).toBe(text);
    }
    // Ids named "__proto__" are among them, so the property covers keeping one.
    expect(docs.filter((d) => stringifyDocument(d).includes('"__proto__"')).length).toBeGreaterThan(10);
  }, SLOW);

  it('random mutations of valid files are refused with a reader error, never another throw', () => {
    for (const doc of docs) {
      const text = invalidText(stringifyDocument(doc), rng);
      let error: unknown = null;
      try {
        parseDocument(text);
      } catch (e) {
        error = e;
      }
      const readerError =
        error instanceof SyntaxError ||
        error instanceof ZodError ||
        (error instanceof Error && error.constructor === Error && /version 0|no migration/.test(error.message));
      expect(readerError, `${String(error)}\n${text}`).toBe(true);
    }
  }, SLOW);
});

describe('madeByNewerVersion', () => {
  it.each([
    ['{"docVersion": 2, "id": "x"}', true],
    ['{"docVersion": 1.5}', true],
    ['{"docVersion": 1, "id": "x"}', false],
    ['{"docVersion": "2"}', false],
    ['{"nodes": []}', false],
    ['[{"docVersion": 2}]', false],
    ['null', false],
    ['not json {', false],
  ])('%s: %s', (text, newer) => {
    expect(madeByNewerVersion(text)).toBe(newer);
  });
});
