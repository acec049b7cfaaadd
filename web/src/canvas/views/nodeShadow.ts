/**
 * Node shadows as pictures, drawn once per size and theme. A blur filter on every node made each
 * repaint rasterise one blur per node on screen; a picture is one cheap bitmap draw.
 */
import { useSyncExternalStore } from 'react';
import { mapValues, type Document } from '@vantrel/document';
import { nodeHeight, nodeWidth } from '../../geometry';

export interface ShadowSpec {
  dx: number;
  dy: number;
  blur: number;
  color: string;
}

export interface ShadowPicture {
  href: string;
  x: number;
  y: number;
  w: number;
  h: number;
}

const CORNER = 13;
/** Pixels per canvas unit in the picture, so zooming in keeps the shadow smooth. */
const DENSITY = 2;

/** A `box-shadow`-style value "dx dy blur colour" (lengths in px); null for anything else. */
export function parseShadow(value: string): ShadowSpec | null {
  // A fourth length (a spread) is not drawn: the colour must not start like a number.
  const m = /^\s*(-?[\d.]+)(?:px)?\s+(-?[\d.]+)(?:px)?\s+([\d.]+)(?:px)?\s+(?![-\d.])(.+?)\s*$/.exec(value);
  if (!m) return null;
  const [dx, dy, blur] = [Number(m[1]), Number(m[2]), Number(m[3])];
  if (![dx, dy, blur].every(Number.isFinite)) return null;
  return { dx, dy, blur, color: m[4] };
}

/** How far past a w × h body its shadow reaches on each side. */
export function shadowPad(spec: ShadowSpec): number {
  return Math.ceil(spec.blur * 1.5 + Math.max(Math.abs(spec.dx), Math.abs(spec.dy)));
}

/**
 * Casts the shadow of a w × h body at (x, y) without the body, on a context that is only scaled (by
 * `density` device pixels a unit) and moved: the body is filled `away` units to the left, where the
 * caller's canvas or clip leaves it out, and its shadow thrown back in. Shadow lengths are in device
 * pixels, untouched by the context's scale.
 */
export function castShadow(ctx: CanvasRenderingContext2D, x: number, y: number, w: number, h: number, spec: ShadowSpec, density: number, away: number): void {
  ctx.save();
  ctx.shadowColor = spec.color;
  ctx.shadowBlur = spec.blur * density;
  ctx.shadowOffsetX = (spec.dx + away) * density;
  ctx.shadowOffsetY = spec.dy * density;
  ctx.fillStyle = '#000';
  ctx.beginPath();
  ctx.roundRect(x - away, y, w, h, CORNER);
  ctx.fill();
  ctx.restore();
}

const pictures = new Map<string, ShadowPicture | null>();

/** The shadow of a w × h node body as a picture placed relative to the node, or null when none can be drawn. */
export function shadowPicture(w: number, h: number, spec: ShadowSpec): ShadowPicture | null {
  const key = `${w}x${h}|${spec.dx},${spec.dy},${spec.blur},${spec.color}`;
  const hit = pictures.get(key);
  if (hit !== undefined) return hit;
  const pad = shadowPad(spec);
  const pw = w + 2 * pad;
  const ph = h + 2 * pad;
  let made: ShadowPicture | null = null;
  try {
    const canvas = document.createElement('canvas');
    canvas.width = Math.ceil(pw * DENSITY);
    canvas.height = Math.ceil(ph * DENSITY);
    const ctx = canvas.getContext('2d');
    if (ctx) {
      ctx.scale(DENSITY, DENSITY);
      castShadow(ctx, pad, pad, w, h, spec, DENSITY, pw + 100);
      made = { href: canvas.toDataURL('image/png'), x: -pad, y: -pad, w: pw, h: ph };
    }
  } catch {
    made = null;
  }
  pictures.set(key, made);
  return made;
}

/** Images of pictures loaded ahead, kept so the page's image cache keeps them ready to draw. */
const warmed = new Map<string, HTMLImageElement>();
const WARM_MAX = 16;

/**
 * Starts loading the current theme's shadow pictures for the document's node sizes. A picture loads
 * asynchronously, so a node drawn with a new one gets its shadow a frame after the rest; loaded ahead of
 * the first render, the opening picture is drawn whole in its first frame.
 */
export function warmNodeShadows(doc: Document): void {
  const theme = readSpec();
  if (!theme || typeof Image === 'undefined') return;
  for (const n of mapValues(doc.nodes)) {
    if (warmed.size >= WARM_MAX) return;
    const picture = shadowPicture(nodeWidth(n), nodeHeight(n), theme);
    if (!picture || warmed.has(picture.href)) continue;
    const img = new Image();
    img.src = picture.href;
    warmed.set(picture.href, img);
  }
}

// The theme's shadow, read again whenever the theme attribute of the page changes, and on each use while
// nothing listens. The same shadow keeps the same object, so readers that come and go (node views
// unmounted as the far picture takes over) do not see a new shadow and draw again.
let spec: ShadowSpec | null = null;
const listeners = new Set<() => void>();
let observer: MutationObserver | null = null;

function readSpec(): ShadowSpec | null {
  if (typeof document === 'undefined') return null;
  return parseShadow(getComputedStyle(document.documentElement).getPropertyValue('--node-shadow'));
}

const sameSpec = (a: ShadowSpec | null, b: ShadowSpec | null) =>
  a === b || (!!a && !!b && a.dx === b.dx && a.dy === b.dy && a.blur === b.blur && a.color === b.color);

/** Reads the shadow again; answers whether it changed. */
function refresh(): boolean {
  const next = readSpec();
  if (sameSpec(next, spec)) return false;
  spec = next;
  return true;
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  if (!observer && typeof MutationObserver !== 'undefined') {
    observer = new MutationObserver(() => {
      if (refresh()) listeners.forEach((l) => l());
    });
    observer.observe(document.documentElement, { attributes: true, attributeFilter: ['data-theme', 'class', 'style'] });
  }
  return () => {
    listeners.delete(listener);
    if (listeners.size === 0) {
      observer?.disconnect();
      observer = null;
    }
  };
}

function current(): ShadowSpec | null {
  if (!observer) refresh();
  return spec;
}

/** The current theme's node shadow; null when the theme has none this can draw. */
export function useShadowSpec(): ShadowSpec | null {
  return useSyncExternalStore(subscribe, current, () => null);
}
