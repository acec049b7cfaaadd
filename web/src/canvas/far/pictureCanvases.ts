import { useEffect } from 'react';
import type { ViewportSize } from '../culling/useViewportSize';
import { cullWindow } from '../culling/viewportCulling';

/**
 * The canvases the far picture draws on, kept for the page's life. Chromium takes 30–45 ms to give a
 * canvas of a screen's size its pixels, at its first drawing and again at each new size, and as long
 * again for each of its first frames on screen, so sizes are rounded up to a step (a window's picture
 * is about the same size at every zoom), and the canvas of a far view that ends is kept for the next
 * one (about 10 MB for a full-screen window), readied on screen where nothing of it can be seen.
 */

/** Device pixels a picture's side is rounded up to a multiple of. */
const SIDE_STEP = 128;

/**
 * The device pixels a picture of a window `px` long covers (its last, partly covered pixel included),
 * and the side of the canvas that holds them.
 */
export function pictureSide(px: number): { covered: number; side: number } {
  const covered = Math.ceil(px) + 1;
  return { covered, side: Math.max(SIDE_STEP, Math.ceil(covered / SIDE_STEP) * SIDE_STEP) };
}

/** Gives the canvas the size in device pixels, touching it only if it differs (each change costs new pixels). */
export function sizeCanvas(canvas: HTMLCanvasElement, width: number, height: number): void {
  if (canvas.width !== width) canvas.width = width;
  if (canvas.height !== height) canvas.height = height;
}

let spare: HTMLCanvasElement | null = null;
let scratch: HTMLCanvasElement | null = null;
/** Whether a far view holds the picture canvas now (none is readied beside it then). */
let taken = false;

/** A canvas for a far picture: the one the last far view left, else a new one. */
export function takePictureCanvas(): HTMLCanvasElement {
  const canvas = spare ?? document.createElement('canvas');
  spare = null;
  taken = true;
  return canvas;
}

/** Hands back the canvas of a far view that ends, for the next one; the pans' copy canvas goes. */
export function keepPictureCanvas(canvas: HTMLCanvasElement): void {
  canvas.remove();
  spare = canvas;
  taken = false;
  if (scratch) {
    scratch.width = 0;
    scratch.height = 0;
    scratch = null;
  }
}

let parking: HTMLDivElement | null = null;

/**
 * Puts a canvas where the page composites it unseen (one pixel, nearly transparent), so that the
 * compositor's buffers for it are made while nothing waits (hidden or off-screen, they are not); they
 * stay once it leaves, and a canvas left there costs every frame of the page a millisecond or more.
 */
function park(canvas: HTMLCanvasElement): void {
  if (!parking) {
    parking = document.createElement('div');
    parking.setAttribute('aria-hidden', 'true');
    parking.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;overflow:hidden;opacity:0.01;pointer-events:none';
    document.body.appendChild(parking);
  }
  if (canvas.parentElement !== parking) parking.replaceChildren(canvas);
}

/** Frames a readied canvas is changed in, one pixel each: the compositor makes a buffer per frame at first. */
const READY_FRAMES = 4;

/** How long after a viewport's size settles the spare canvas is readied for it. */
const WARM_AFTER_MS = 400;

/**
 * Readies the spare canvas, once the page has been still a while, at the size a far view of the
 * viewport draws at (its window's size at any zoom), so the first far view, often the fit after a
 * file opens, does not wait for it.
 */
export function useWarmPictureCanvas(size: ViewportSize | undefined): void {
  useEffect(() => {
    if (!size || size.w <= 0 || size.h <= 0) return;
    const dpr = window.devicePixelRatio || 1;
    const win = cullWindow({ x: 0, y: 0, w: size.w * dpr, h: size.h * dpr });
    const t = setTimeout(() => {
      if (taken) return;
      const canvas = (spare ??= document.createElement('canvas'));
      const w = pictureSide(win.w).side;
      const h = pictureSide(win.h).side;
      atlasCanvas().getContext('2d')?.clearRect(0, 0, 1, 1);
      if (canvas.width === w && canvas.height === h) return;
      sizeCanvas(canvas, w, h);
      park(canvas);
      let left = READY_FRAMES;
      const step = () => {
        if (taken || spare !== canvas) return;
        canvas.getContext('2d')?.clearRect(0, 0, 1, 1);
        if (--left > 0) frame = requestAnimationFrame(step);
        else frame = requestAnimationFrame(() => spare === canvas && !taken && canvas.remove());
      };
      frame = requestAnimationFrame(step);
    }, WARM_AFTER_MS);
    let frame = 0;
    return () => {
      clearTimeout(t);
      cancelAnimationFrame(frame);
      if (spare && !taken && spare.parentElement === parking) spare.remove();
    };
  }, [size]);
}

/** A canvas off the page of the given size, for copies. */
export function scratchCanvas(width: number, height: number): HTMLCanvasElement {
  scratch ??= document.createElement('canvas');
  sizeCanvas(scratch, width, height);
  return scratch;
}

/** The side in device pixels of the canvas node stamps are drawn on. */
export const ATLAS_SIDE = 1024;

let atlas: HTMLCanvasElement | null = null;
/** The canvas node stamps are drawn on, kept for the page's life (4 MB). */
export function atlasCanvas(): HTMLCanvasElement {
  atlas ??= document.createElement('canvas');
  sizeCanvas(atlas, ATLAS_SIDE, ATLAS_SIDE);
  return atlas;
}
