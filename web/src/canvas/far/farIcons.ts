/** Node icons as bitmaps for the far picture: each artwork drawn once per colour and pixel size. */
import type { Icon } from '../../catalog';
import { farImage } from './farImages';

const bitmaps = new Map<string, HTMLCanvasElement>();
/** Bitmaps kept at most; the far zooms need a few sizes of the icons in view. */
const MAX_BITMAPS = 512;

function markup(icon: Icon, colour: string): string {
  if (icon.full) return `<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="${icon.vb ?? '0 0 24 24'}">${icon.svg}</svg>`;
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="${colour}" stroke-width="1.6" ` +
    `stroke-linecap="round" stroke-linejoin="round">${icon.svg}</svg>`
  );
}

/**
 * The icon in `colour` (outline art; full-colour art keeps its own) as a px × px bitmap, or null while
 * its picture loads; `ready` is called once it has (`farImage`).
 */
export function iconBitmap(icon: Icon, colour: string, px: number, ready: () => void): CanvasImageSource | null {
  const size = Math.max(1, Math.round(px));
  const key = `${icon.key}|${icon.full ? '' : colour}`;
  const sized = `${key}|${size}`;
  const hit = bitmaps.get(sized);
  if (hit) return hit;
  const img = farImage('data:image/svg+xml;charset=utf-8,' + encodeURIComponent(markup(icon, colour)), ready);
  if (!img) return null;
  if (bitmaps.size >= MAX_BITMAPS) bitmaps.clear();
  const c = document.createElement('canvas');
  c.width = size;
  c.height = size;
  c.getContext('2d')?.drawImage(img, 0, 0, size, size);
  bitmaps.set(sized, c);
  return c;
}
