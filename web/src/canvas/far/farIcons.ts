/**
 * Node icons as bitmaps for the far picture: each artwork loaded once, drawn once per colour and pixel
 * size. Outline art is loaded in black and tinted, so no colour of a theme or mark waits for a load.
 */
import { useEffect } from 'react';
import { mapValues, type Document } from '@vantrel/document';
import { ICON_BY_KEY, type Icon } from '../../catalog';
import { farImage } from './farImages';

const bitmaps = new Map<string, HTMLCanvasElement>();
/** Bitmaps kept at most; the far zooms need a few sizes of the icons in view. */
const MAX_BITMAPS = 512;

function artSource(icon: Icon): string {
  const markup = icon.full
    ? `<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="${icon.vb ?? '0 0 24 24'}">${icon.svg}</svg>`
    : `<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="1.6" ` +
      `stroke-linecap="round" stroke-linejoin="round">${icon.svg}</svg>`;
  return 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(markup);
}

/** Side in pixels each artwork is rasterised at once; the bitmaps are scaled from it. */
const MASTER_PX = 96;
const masters = new Map<string, HTMLCanvasElement>();

/** The artwork drawn once at MASTER_PX: drawing an SVG picture costs about a millisecond whatever its size. */
function master(icon: Icon, img: HTMLImageElement): HTMLCanvasElement {
  let c = masters.get(icon.key);
  if (!c) {
    c = document.createElement('canvas');
    c.width = MASTER_PX;
    c.height = MASTER_PX;
    c.getContext('2d')?.drawImage(img, 0, 0, MASTER_PX, MASTER_PX);
    masters.set(icon.key, c);
  }
  return c;
}

/**
 * The icon in `colour` (outline art; full-colour art keeps its own) as a px × px bitmap; 'loading' while
 * its artwork loads (`ready` is called once it has, `farImage`), null if it failed to.
 */
export function iconBitmap(icon: Icon, colour: string, px: number, ready: () => void): CanvasImageSource | 'loading' | null {
  const size = Math.max(1, Math.round(px));
  const sized = `${icon.key}|${icon.full ? '' : colour}|${size}`;
  const hit = bitmaps.get(sized);
  if (hit) return hit;
  const img = farImage(artSource(icon), ready);
  if (img === null || img === 'loading') return img;
  if (bitmaps.size >= MAX_BITMAPS) bitmaps.clear();
  const c = document.createElement('canvas');
  c.width = size;
  c.height = size;
  const g = c.getContext('2d');
  if (g) {
    g.imageSmoothingQuality = 'high';
    g.drawImage(master(icon, img), 0, 0, size, size);
    if (!icon.full) {
      // The strokes' coverage, in the colour.
      g.globalCompositeOperation = 'source-in';
      g.fillStyle = colour;
      g.fillRect(0, 0, size, size);
    }
  }
  bitmaps.set(sized, c);
  return c;
}

/** How long the nodes are left still before their icons' artwork is looked for. */
const AHEAD_AFTER_MS = 200;

/**
 * Loads the artwork of the icons the nodes show and rasterises it, once the nodes have been still a
 * moment, so that the first far picture of them (often the fit after a file opens) need not wait for
 * it. `iconRev` is the catalogue's change counter.
 */
export function useIconArtAhead(nodes: Document['nodes'], iconRev: number): void {
  useEffect(() => {
    let icons: Icon[] = [];
    const ahead = () => {
      for (const icon of icons) {
        const img = farImage(artSource(icon), ahead);
        if (img instanceof HTMLImageElement) master(icon, img);
      }
    };
    const t = setTimeout(() => {
      const types = new Set<string>();
      for (const n of mapValues(nodes)) types.add(n.type);
      icons = [...new Set([...types].map((type) => ICON_BY_KEY[type] ?? ICON_BY_KEY.server))].filter((i): i is Icon => i !== undefined);
      ahead();
    }, AHEAD_AFTER_MS);
    return () => {
      clearTimeout(t);
      icons = [];
    };
  }, [nodes, iconRev]);
}
