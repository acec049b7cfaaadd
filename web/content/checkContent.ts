/**
 * The rules every shipped template, catalogue entry and blog diagram keeps: ranges, counts, key order, grid,
 * ids and times, and a layout in which no node, label or note covers another. Each check answers a list of
 * problems, empty when the content is sound.
 */
import { DocumentSchema, type Document } from '@vantrel/document';
import { EDGE_PATTERN_BY_KEY, ICONS, NODE_PATTERN_BY_KEY } from '../src/catalog';
import { BLOG_TIME, CATEGORIES, SLUGS_BY_CATEGORY, TEMPLATE_SLUGS, TEMPLATE_TIME } from './catalogue';
import { NOTE_LINE, PILL_H, labelCentre, nodeRect, pillWidth, previewBounds, previewRoute, type Rect } from './preview';
import { NOTE_CHAR_W } from './authoring';
import { nodeLayout } from '../src/canvas/views/itemLayout';

type Json = Record<string, unknown>;

/** Cloud-pack icons act as a built-in kind; the built-in ones are everything else. */
const BUILTIN_KEYS = new Set(ICONS.filter((i) => !i.behavesAs).map((i) => i.key));
const COLORS = new Set(['blue', 'green', 'amber', 'red', 'purple', 'gray']);
const NODE_KEYS = ['type', 'label', 'x', 'y', 'w', 'runtime', 'color', 'patterns', 'style', 'notes'];
const BLOG_NODE_KEYS = ['type', 'label', 'x', 'y', 'w', 'h', 'runtime', 'color', 'patterns', 'style', 'notes'];
const EDGE_KEYS = ['from', 'to', 'fromSide', 'toSide', 'label', 'style', 'animated', 'dir', 'flowSpeed', 'color', 'patterns'];
const BOX_KEYS = ['x', 'y', 'w', 'h', 'label', 'color', 'opacity'];
const TEXT_KEYS = ['x', 'y', 'text', 'color', 'size'];
const ENTRY_KEYS = ['slug', 'title', 'category', 'description', 'blurb', 'patterns', 'nodes', 'edges'];

const len = (s: unknown) => (typeof s === 'string' ? [...s].length : -1);

class Problems {
  readonly list: string[] = [];
  constructor(private readonly where: string) {}
  add(what: string) {
    this.list.push(`${this.where}: ${what}`);
  }
  text(what: string, value: unknown, min: number, max: number) {
    const n = len(value);
    if (n < min || n > max) this.add(`${what} has ${n} characters, not ${min} to ${max}`);
  }
  count(what: string, n: number, min: number, max: number) {
    if (n < min || n > max) this.add(`${n} ${what}, not ${min} to ${max}`);
  }
  /** Keys must be a subsequence of `order` and include every key of `required`. */
  keys(what: string, obj: Json, order: readonly string[], required: readonly string[] = []) {
    const keys = Object.keys(obj);
    let at = 0;
    for (const k of keys) {
      const i = order.indexOf(k, at);
      if (i < 0) {
        this.add(`${what}: key "${k}" is ${order.includes(k) ? 'out of order' : 'not allowed'}`);
        return;
      }
      at = i + 1;
    }
    for (const k of required) if (!(k in obj)) this.add(`${what}: "${k}" is missing`);
  }
  oneOf(what: string, value: unknown, allowed: readonly unknown[]) {
    if (value !== undefined && !allowed.includes(value)) this.add(`${what} is ${JSON.stringify(value)}`);
  }
}

/** The file's exact text is the standard two-space layout of its content, without a final line feed. */
export function checkFileLayout(where: string, text: string): string[] {
  const p = new Problems(where);
  if (text !== JSON.stringify(JSON.parse(text), null, 2)) p.add('not in the two-space layout without a final line feed');
  return p.list;
}

interface DocRules {
  id: string;
  time: string;
  nodes: [number, number];
  edges: [number, number];
  boxes: [number, number];
  blog: boolean;
}

function checkPatterns(p: Problems, what: string, value: unknown, known: Record<string, unknown>) {
  if (value === undefined) return;
  const list = value as string[];
  p.count(`${what} patterns`, list.length, 1, 3);
  for (const k of list) if (!known[k]) p.add(`${what}: unknown pattern "${k}"`);
}

function checkDocument(doc: Json, r: DocRules): string[] {
  const p = new Problems(r.id);
  const top = ['docVersion', 'id', 'name', 'purpose', 'nodes', 'edges', 'boxes', 'texts', 'meta'];
  p.keys('document', doc, top, ['docVersion', 'id', 'name', 'purpose', 'nodes', 'edges', 'texts', 'meta']);
  if (!DocumentSchema.safeParse(doc).success) p.add('fails the document schema');
  if (doc.docVersion !== 1) p.add('docVersion is not 1');
  if (doc.id !== r.id) p.add(`id is ${JSON.stringify(doc.id)}`);
  const meta = doc.meta as Json;
  if (meta?.createdAt !== r.time || meta?.modifiedAt !== r.time) p.add(`meta times are not ${r.time}`);
  if (meta) p.keys('meta', meta, ['createdAt', 'modifiedAt']);

  const nodes = (doc.nodes ?? {}) as Record<string, Json>;
  const nodeEntries = Object.entries(nodes);
  p.count('nodes', nodeEntries.length, ...r.nodes);
  for (const [key, n] of nodeEntries) {
    const w = `node ${key}`;
    if (!/^[a-z][A-Za-z0-9]*$/.test(key)) p.add(`${w}: key is not a camelCase mnemonic`);
    p.keys(w, n, r.blog ? BLOG_NODE_KEYS : NODE_KEYS, r.blog ? ['type', 'label', 'x', 'y'] : ['type', 'label', 'x', 'y', 'runtime']);
    if (!BUILTIN_KEYS.has(n.type as string)) p.add(`${w}: type "${n.type}" is not a built-in icon`);
    if (len(n.label) < 1) p.add(`${w}: empty label`);
    const box = nodeRect(n as unknown as Document['nodes'][string]);
    if (nodeLayout(String(n.label), box.w, box.h).lines.join('\n') !== n.label) p.add(`${w}: label "${n.label}" is shortened on the canvas`);
    if ((n.x as number) % 5 || (n.y as number) % 5) p.add(`${w}: (${n.x}, ${n.y}) is off the grid`);
    if (!r.blog) p.oneOf(`${w}: w`, n.w, [170, 190]);
    if (n.runtime !== undefined) p.text(`${w}: runtime`, n.runtime, 4, 36);
    p.oneOf(`${w}: color`, n.color, [...COLORS]);
    p.oneOf(`${w}: style`, n.style, ['dashed']);
    checkPatterns(p, w, n.patterns, NODE_PATTERN_BY_KEY);
    if (n.notes !== undefined) p.text(`${w}: notes`, n.notes, 59, 201);
  }
  const left = Math.min(...nodeEntries.map(([, n]) => n.x as number));
  if (!(left >= 0 && left <= 40)) p.add(`leftmost node at x ${left}, not between 0 and 40`);

  const edges = (doc.edges ?? {}) as Record<string, Json>;
  const edgeEntries = Object.entries(edges);
  p.count('edges', edgeEntries.length, ...r.edges);
  const freeIds = edgeEntries.filter(([id], i) => id !== `e${i + 1}`).length;
  if (freeIds > (r.blog ? 1 : 0)) p.add(`${freeIds} edges are not keyed e1, e2, … in order`);
  for (const [id, e] of edgeEntries) {
    const w = `edge ${id}`;
    p.keys(w, e, EDGE_KEYS, ['from', 'to', 'fromSide', 'toSide']);
    if (!nodes[e.from as string] || !nodes[e.to as string]) p.add(`${w}: joins a missing node`);
    if (e.label !== undefined) p.text(`${w}: label`, e.label, 3, 47);
    p.oneOf(`${w}: style`, e.style, ['dashed']);
    p.oneOf(`${w}: animated`, e.animated, [true]);
    p.oneOf(`${w}: dir`, e.dir, ['both']);
    p.oneOf(`${w}: flowSpeed`, e.flowSpeed, ['fast']);
    p.oneOf(`${w}: color`, e.color, [...COLORS]);
    checkPatterns(p, w, e.patterns, EDGE_PATTERN_BY_KEY);
  }

  const boxes = doc.boxes as Record<string, Json> | undefined;
  if (boxes) {
    p.count('boxes', Object.keys(boxes).length, ...r.boxes);
    for (const [id, b] of Object.entries(boxes)) {
      const w = `box ${id}`;
      if (!/^b\d+$/.test(id)) p.add(`${w}: key is not b<n>`);
      p.keys(w, b, BOX_KEYS, BOX_KEYS);
      p.text(`${w}: label`, b.label, 6, 57);
      p.oneOf(`${w}: color`, b.color, [...COLORS]);
      p.oneOf(`${w}: opacity`, b.opacity, r.blog ? [0.04] : [0.03, 0.04]);
    }
  }

  const texts = (doc.texts ?? {}) as Record<string, Json>;
  p.count('notes', Object.keys(texts).length, 1, 2);
  Object.entries(texts).forEach(([id, t], i) => {
    const w = `note ${id}`;
    if (id !== `t${i + 1}`) p.add(`${w}: not keyed t${i + 1}`);
    p.keys(w, t, TEXT_KEYS, TEXT_KEYS);
    p.count(`${w} lines`, String(t.text).split('\n').length, 2, 5);
    p.oneOf(`${w}: color`, t.color, [...COLORS]);
    if (t.size !== 12) p.add(`${w}: size is not 12`);
  });
  if (p.list.length === 0) p.list.push(...checkLayout(r.id, doc as unknown as Document));
  return p.list;
}

export function checkTemplateDocument(slug: string, doc: Json): string[] {
  const list = checkDocument(doc, {
    id: `template-${slug}`,
    time: TEMPLATE_TIME,
    nodes: [6, 13],
    edges: [6, 14],
    boxes: [1, 4],
    blog: false,
  });
  const p = new Problems(`template-${slug}`);
  p.text('name', doc.name, 12, 36);
  p.text('purpose', doc.purpose, 134, 230);
  for (const n of Object.values((doc.nodes ?? {}) as Record<string, Json>)) {
    if ((n.x as number) % 10 || (n.y as number) % 10) p.add(`node "${n.label}" is on the 5-unit grid only`);
  }
  return [...list, ...p.list];
}

export function checkBlogDocument(id: string, doc: Json): string[] {
  const list = checkDocument(doc, { id, time: BLOG_TIME, nodes: [5, 8], edges: [5, 7], boxes: [1, 2], blog: true });
  const p = new Problems(id);
  if (len(doc.name) < 1) p.add('empty name');
  if (len(doc.purpose) < 1) p.add('empty purpose');
  if (!doc.boxes) p.add('has no box');
  return [...list, ...p.list];
}

const isSentence = (s: string) => /[.!?]$/.test(s) && !/[.!?] [A-Z]/.test(s);

/** The catalogue against the fixed category and slug lists and against the documents it describes. */
export function checkManifest(manifest: Json, docs: Record<string, Json>): string[] {
  const p = new Problems('manifest');
  p.keys('manifest', manifest, ['categories', 'templates'], ['categories', 'templates']);
  if (JSON.stringify(manifest.categories) !== JSON.stringify(CATEGORIES)) p.add('categories differ from the nine in display order');
  const entries = (manifest.templates ?? []) as Json[];
  const slugs = entries.map((e) => e.slug);
  if (JSON.stringify(slugs) !== JSON.stringify(TEMPLATE_SLUGS)) p.add('templates are not the 50 slugs in catalogue order');
  for (const e of entries) {
    const w = `entry ${e.slug}`;
    p.keys(w, e, ENTRY_KEYS, ENTRY_KEYS);
    if (!SLUGS_BY_CATEGORY[e.category as string]?.includes(e.slug as string)) p.add(`${w}: wrong category ${e.category}`);
    p.text(`${w}: title`, e.title, 16, 50);
    p.text(`${w}: description`, e.description, 115, 196);
    if (!isSentence(String(e.description))) p.add(`${w}: description is not one sentence`);
    p.text(`${w}: blurb`, e.blurb, 291, 579);
    if (String(e.blurb).includes('\n')) p.add(`${w}: blurb is more than one paragraph`);
    const patterns = (e.patterns ?? []) as Json[];
    p.count(`${w} patterns`, patterns.length, 4, 7);
    for (const pat of patterns) {
      p.keys(`${w} pattern`, pat, ['name', 'note'], ['name', 'note']);
      if (len(pat.name) < 3) p.add(`${w}: pattern without a name`);
      p.text(`${w}: pattern note "${pat.name}"`, pat.note, 34, 96);
    }
    const doc = docs[e.slug as string];
    if (!doc) {
      p.add(`${w}: no document`);
      continue;
    }
    if (e.title === doc.name) p.add(`${w}: title equals the document name`);
    if (e.nodes !== Object.keys(doc.nodes as Json).length) p.add(`${w}: node count ${e.nodes} differs from the document`);
    if (e.edges !== Object.keys(doc.edges as Json).length) p.add(`${w}: edge count ${e.edges} differs from the document`);
  }
  const boxed = Object.values(docs).filter((d) => d.boxes).length;
  if (boxed !== 45) p.add(`${boxed} templates have boxes, not 45`);
  return p.list;
}

const meets = (a: Rect, b: Rect, gap = 0) =>
  a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap && b.y < a.y + a.h + gap;

/** Whether the segment p–q passes through the inside of r (kept 2 units in from its border). */
function crosses(p: { x: number; y: number }, q: { x: number; y: number }, r: Rect): boolean {
  const inner = { x: r.x + 2, y: r.y + 2, w: r.w - 4, h: r.h - 4 };
  const seg = { x: Math.min(p.x, q.x), y: Math.min(p.y, q.y), w: Math.abs(q.x - p.x), h: Math.abs(q.y - p.y) };
  return meets(seg, inner);
}

/** The area a note's lines cover, from the first baseline's cap height down. */
function noteRect(t: { x: number; y: number; text: string }): Rect {
  const lines = t.text.split('\n');
  return { x: t.x, y: t.y - 12, w: Math.max(...lines.map((l) => [...l].length)) * NOTE_CHAR_W, h: lines.length * NOTE_LINE };
}

/**
 * What the preview and the canvas draw must read cleanly: nodes apart, every edge clear of the nodes it does
 * not join, labels clear of nodes and of each other, box titles inside their boxes, notes clear of the rest
 * and inside the picture.
 */
export function checkLayout(where: string, doc: Document): string[] {
  const p = new Problems(where);
  const nodes = Object.entries(doc.nodes).map(([k, n]) => [k, nodeRect(n)] as const);
  for (let i = 0; i < nodes.length; i++)
    for (let j = i + 1; j < nodes.length; j++)
      if (meets(nodes[i][1], nodes[j][1], 20)) p.add(`nodes ${nodes[i][0]} and ${nodes[j][0]} overlap or touch`);

  const pills: [string, Rect][] = [];
  for (const [id, e] of Object.entries(doc.edges)) {
    const pts = previewRoute(doc, id);
    for (let i = 1; i < pts.length; i++)
      for (const [k, r] of nodes)
        if (k !== e.from && k !== e.to && crosses(pts[i - 1], pts[i], r)) p.add(`edge ${id} runs through node ${k}`);
    if (e.label) {
      const c = labelCentre(pts);
      const w = pillWidth(e.label);
      pills.push([id, { x: c.x - w / 2, y: c.y - PILL_H / 2, w, h: PILL_H }]);
    }
  }
  for (let i = 0; i < pills.length; i++) {
    for (const [k, r] of nodes) if (meets(pills[i][1], r)) p.add(`label of edge ${pills[i][0]} covers node ${k}`);
    for (let j = i + 1; j < pills.length; j++)
      if (meets(pills[i][1], pills[j][1], 2)) p.add(`labels of edges ${pills[i][0]} and ${pills[j][0]} overlap`);
  }

  for (const [id, b] of Object.entries(doc.boxes ?? {})) {
    const title = { x: b.x + 14, y: b.y + 10, w: [...(b.label ?? '')].length * 8.6, h: 16 };
    if (title.x + title.w > b.x + b.w - 8) p.add(`title of box ${id} is wider than the box`);
    for (const [k, r] of nodes) if (meets(title, r)) p.add(`title of box ${id} covers node ${k}`);
    for (const [e, pill] of pills) if (meets(title, pill)) p.add(`title of box ${id} meets the label of edge ${e}`);
  }

  const view = previewBounds(doc);
  for (const [id, t] of Object.entries(doc.texts ?? {})) {
    const r = noteRect(t);
    for (const [k, n] of nodes) if (meets(r, n, 8)) p.add(`note ${id} covers node ${k}`);
    for (const [b, box] of Object.entries(doc.boxes ?? {})) if (meets(r, box, 8)) p.add(`note ${id} meets box ${b}`);
    for (const [e, pill] of pills) if (meets(r, pill)) p.add(`note ${id} meets the label of edge ${e}`);
    for (const [o, other] of Object.entries(doc.texts ?? {}))
      if (o > id && meets(r, noteRect(other), 8)) p.add(`notes ${id} and ${o} overlap`);
    if (r.x + r.w > view.x + view.w || r.y + r.h > view.y + view.h) p.add(`note ${id} reaches outside the preview`);
  }
  return p.list;
}
