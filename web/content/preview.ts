/** Draws a template or blog diagram as a standalone SVG in the light palette. */
import type { Document } from '@vantrel/document';
import { ICON_BY_KEY } from '../src/catalog';
import { anchorPoint, nodeHeight, nodeWidth, type Point } from '../src/geometry';

export const PREVIEW_MARGIN = 46;
const FONT = "-apple-system,'Segoe UI',Roboto,Helvetica,Arial,sans-serif";
const INK = '#57606a';
const NODE_STROKE = '#8b98a9';
const PALETTE: Record<string, string> = {
  blue: '#0969da',
  green: '#1a7f37',
  amber: '#9a6700',
  red: '#cf222e',
  purple: '#8250df',
  gray: '#57606a',
};
const NOTE_W = 200;
const NOTE_H = 20;
export const NOTE_LINE = 16;
export const PILL_H = 20;

/** Shortest text of a number once floating-point noise is rounded away. */
export function num(v: number): string {
  const r = Number(v.toFixed(6));
  return String(Object.is(r, -0) ? 0 : r);
}

export function xmlEscape(s: string): string {
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;').replace(/'/g, '&apos;');
}

const colour = (c: string | undefined, fallback: string) => (c ? PALETTE[c] ?? fallback : fallback);
const horizontal = (side: string) => side === 'left' || side === 'right';

/** The preview's route: side midpoints joined by one or two elbows, consecutive equal points merged. */
export function previewRoute(doc: Document, edgeId: string): Point[] {
  const e = doc.edges[edgeId];
  const a = anchorPoint(doc.nodes[e.from], e.fromSide);
  const b = anchorPoint(doc.nodes[e.to], e.toSide);
  let pts: Point[];
  if (horizontal(e.fromSide) && horizontal(e.toSide)) {
    const mx = (a.x + b.x) / 2;
    pts = [a, { x: mx, y: a.y }, { x: mx, y: b.y }, b];
  } else if (!horizontal(e.fromSide) && !horizontal(e.toSide)) {
    const my = (a.y + b.y) / 2;
    pts = [a, { x: a.x, y: my }, { x: b.x, y: my }, b];
  } else if (horizontal(e.fromSide)) {
    pts = [a, { x: b.x, y: a.y }, b];
  } else {
    pts = [a, { x: a.x, y: b.y }, b];
  }
  return pts.filter((p, i) => i === 0 || p.x !== pts[i - 1].x || p.y !== pts[i - 1].y);
}

const dist = (p: Point, q: Point) => Math.hypot(q.x - p.x, q.y - p.y);
const toward = (from: Point, to: Point, r: number): Point => {
  const d = dist(from, to);
  return d === 0 ? from : { x: from.x + ((to.x - from.x) * r) / d, y: from.y + ((to.y - from.y) * r) / d };
};
const pt = (p: Point) => `${num(p.x)} ${num(p.y)}`;

export function routePath(pts: readonly Point[]): string {
  let d = `M${pt(pts[0])}`;
  for (let i = 1; i < pts.length - 1; i++) {
    const p = pts[i];
    const r = Math.min(10, dist(pts[i - 1], p) / 2, dist(p, pts[i + 1]) / 2);
    d += `L${pt(toward(p, pts[i - 1], r))}Q${pt(p)} ${pt(toward(p, pts[i + 1], r))}`;
  }
  return `${d}L${pt(pts[pts.length - 1])}`;
}

/** Centre of an edge's label: the midpoint of the route's longest leg, the first of equal ones. */
export function labelCentre(pts: readonly Point[]): Point {
  let best = 0;
  let at = pts[0];
  for (let i = 1; i < pts.length; i++) {
    const len = dist(pts[i - 1], pts[i]);
    if (len > best) {
      best = len;
      at = { x: (pts[i - 1].x + pts[i].x) / 2, y: (pts[i - 1].y + pts[i].y) / 2 };
    }
  }
  return at;
}

export const pillWidth = (label: string) => 6.4 * [...label].length + 16;

export interface Rect {
  x: number;
  y: number;
  w: number;
  h: number;
}

export const nodeRect = (n: Document['nodes'][string]): Rect => ({ x: n.x, y: n.y, w: nodeWidth(n), h: nodeHeight(n) });

/** The view box: every node, box and note (a note counted as 200 × 20) plus the margin on each side. */
export function previewBounds(doc: Document): Rect {
  const rects: Rect[] = [
    ...Object.values(doc.nodes).map(nodeRect),
    ...Object.values(doc.boxes ?? {}),
    ...Object.values(doc.texts ?? {}).map((t) => ({ x: t.x, y: t.y, w: NOTE_W, h: NOTE_H })),
  ];
  const minX = Math.min(...rects.map((r) => r.x));
  const minY = Math.min(...rects.map((r) => r.y));
  const maxX = Math.max(...rects.map((r) => r.x + r.w));
  const maxY = Math.max(...rects.map((r) => r.y + r.h));
  const m = PREVIEW_MARGIN;
  return { x: minX - m, y: minY - m, w: maxX - minX + 2 * m, h: maxY - minY + 2 * m };
}

const text = (x: number, y: number, attrs: string, body: string) =>
  `<text x="${num(x)}" y="${num(y)}" font-family="${xmlEscape(FONT)}" ${attrs}>${xmlEscape(body)}</text>`;

export function drawPreview(doc: Document): string {
  const vb = previewBounds(doc);
  const box = `${num(vb.x)} ${num(vb.y)} ${num(vb.w)} ${num(vb.h)}`;
  const out: string[] = [
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="${box}" width="${num(vb.w)}" height="${num(vb.h)}" role="img" aria-label="${xmlEscape(doc.name)}">`,
    `<defs><marker id="arr" viewBox="0 0 10 10" refX="8.5" refY="5" markerWidth="7" markerHeight="7" orient="auto-start-reverse"><path d="M0 0L10 5L0 10z" fill="${INK}"/></marker>` +
      `<pattern id="dots" width="24" height="24" patternUnits="userSpaceOnUse"><circle cx="1" cy="1" r="1" fill="#e8ecf1"/></pattern></defs>`,
    `<rect x="${num(vb.x)}" y="${num(vb.y)}" width="${num(vb.w)}" height="${num(vb.h)}" fill="#ffffff"/>`,
    `<rect x="${num(vb.x)}" y="${num(vb.y)}" width="${num(vb.w)}" height="${num(vb.h)}" fill="url(#dots)"/>`,
  ];
  for (const b of Object.values(doc.boxes ?? {})) {
    const c = colour(b.color, INK);
    out.push(
      `<rect x="${num(b.x)}" y="${num(b.y)}" width="${num(b.w)}" height="${num(b.h)}" rx="10" fill="${c}" fill-opacity="${num(b.opacity ?? 0)}" stroke="${c}" stroke-width="1.5"/>`,
      text(b.x + 14, b.y + 22, `fill="${c}" font-size="11" font-weight="700" letter-spacing="1"`, (b.label ?? '').toUpperCase()),
    );
  }
  for (const [id, e] of Object.entries(doc.edges)) {
    const pts = previewRoute(doc, id);
    const dash = e.style === 'dashed' ? ' stroke-dasharray="7 5"' : '';
    const start = e.dir === 'both' ? ' marker-start="url(#arr)"' : '';
    out.push(`<path d="${routePath(pts)}" fill="none" stroke="${INK}" stroke-width="1.7"${dash} marker-end="url(#arr)"${start}/>`);
    if (e.label) {
      const c = labelCentre(pts);
      const w = pillWidth(e.label);
      out.push(
        `<rect x="${num(c.x - w / 2)}" y="${num(c.y - PILL_H / 2)}" width="${num(w)}" height="${PILL_H}" rx="10" fill="#ffffff" stroke="#d0d7de" stroke-width="1"/>`,
        text(c.x, c.y + 3.5, `text-anchor="middle" fill="${INK}" font-size="10.5"`, e.label),
      );
    }
  }
  for (const n of Object.values(doc.nodes)) {
    const w = nodeWidth(n);
    const h = nodeHeight(n);
    const icon = ICON_BY_KEY[n.type] ?? ICON_BY_KEY.server;
    const dash = n.style === 'dashed' ? ' stroke-dasharray="6 4"' : '';
    out.push(
      `<g transform="translate(${num(n.x)} ${num(n.y)})">` +
        `<rect width="${num(w)}" height="${num(h)}" rx="13" fill="#f6f8fa" stroke="${colour(n.color, NODE_STROKE)}" stroke-width="1.4"${dash}/>` +
        `<g transform="translate(${num((w - 30) / 2)} 10) scale(1.25)" fill="none" stroke="#0969da" stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round">${icon?.svg ?? ''}</g>` +
        text(w / 2, h - 26, 'text-anchor="middle" fill="#1f2328" font-size="12.5" font-weight="600"', n.label) +
        text(w / 2, h - 11, `text-anchor="middle" fill="${INK}" font-size="9.5"`, n.runtime ?? icon?.label ?? '') +
        `</g>`,
    );
  }
  for (const t of Object.values(doc.texts ?? {})) {
    const c = colour(t.color, '#1f2328');
    t.text.split('\n').forEach((line, i) => {
      out.push(text(t.x, t.y + i * NOTE_LINE, `fill="${c}" font-size="${num(t.size ?? 12)}"`, line));
    });
  }
  out.push('</svg>');
  return out.join('\n') + '\n';
}
