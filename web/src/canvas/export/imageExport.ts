/** SVG, PNG and JPG export of the picture the canvas draws, cropped to the content. */
import { tell } from '../../shared/prompt';
import { useDoc } from '../../store/useDoc';
import { useUi } from '../../store/useUi';
import { withFullDrawing } from '../culling/fullDrawing';
import { contentBounds, exportFileBase, wholeUnits } from './contentBounds';
import { downloadBlob } from './download';
import { inlineComputedStyles } from './inlineStyles';

export interface BuiltExport {
  svg: string;
  w: number;
  h: number;
}

const SVG_NS = 'http://www.w3.org/2000/svg';
const FALLBACK_BG = '#0d1117';
const RASTER_SCALE = 2;
const JPEG_QUALITY = 0.92;
// Chromium and WebKit refuse surfaces wider or taller than this, or above ~268 M pixels.
const MAX_SIDE = 16384;
const MAX_AREA = 16384 * 16384;

const FAIL_TITLE = "Couldn't export image";

function nextFrame(): Promise<void> {
  return new Promise((ok) => requestAnimationFrame(() => ok()));
}

/**
 * Clears selection and hover and has the canvas mount every item, then lets it redraw twice so the
 * copy holds the whole diagram and no handle or highlight.
 */
export async function withCleanCanvas<T>(step: () => T | Promise<T>): Promise<T> {
  const doc = useDoc.getState();
  doc.select(null);
  doc.setMulti(null);
  useUi.getState().setHoverNode(null);
  return withFullDrawing(async () => {
    await nextFrame();
    await nextFrame();
    return step();
  });
}

export function buildExportSvg(): BuiltExport | null {
  const live = document.querySelector<SVGSVGElement>('svg.canvas');
  const content = contentBounds(useDoc.getState().doc);
  if (!live || !content) return null;
  const bounds = wholeUnits(content);
  const copy = live.cloneNode(true) as SVGSVGElement;
  inlineComputedStyles(live, copy);
  // Drop the grid, marquee and node shadow pictures (a copy of the same picture per node) only after
  // inlining, which pairs live and copied children by position.
  const liveAll = live.querySelectorAll('*');
  const copyAll = copy.querySelectorAll('*');
  const drop: Element[] = [];
  liveAll.forEach((el, i) => {
    const cls = el.getAttribute('class') ?? '';
    if (/(^|\s)(grid-fill|marquee|node-shadow)(\s|$)/.test(cls)) drop.push(copyAll[i]);
  });
  for (const el of drop) el.remove();
  const group = Array.from(copy.children).find((c) => c.tagName.toLowerCase() === 'g');
  if (group) group.setAttribute('transform', '');
  // The canvas colour is the container's: the picture itself is transparent under the grid.
  let bg = getComputedStyle(live.parentElement ?? live).backgroundColor;
  if (!bg || bg === 'rgba(0, 0, 0, 0)') bg = FALLBACK_BG;
  const rect = document.createElementNS(SVG_NS, 'rect');
  rect.setAttribute('x', String(bounds.x));
  rect.setAttribute('y', String(bounds.y));
  rect.setAttribute('width', String(bounds.w));
  rect.setAttribute('height', String(bounds.h));
  rect.setAttribute('fill', bg);
  copy.insertBefore(rect, group ?? null);
  copy.setAttribute('xmlns', SVG_NS);
  copy.setAttribute('viewBox', `${bounds.x} ${bounds.y} ${bounds.w} ${bounds.h}`);
  copy.setAttribute('width', String(bounds.w));
  copy.setAttribute('height', String(bounds.h));
  copy.removeAttribute('class');
  copy.removeAttribute('style');
  return { svg: new XMLSerializer().serializeToString(copy), w: bounds.w, h: bounds.h };
}

function fileBase(): string {
  return exportFileBase(useDoc.getState().doc.name);
}

export async function exportSvg(): Promise<void> {
  const built = await withCleanCanvas(buildExportSvg);
  if (!built) return;
  downloadBlob(built.svg, `${fileBase()}.svg`, 'image/svg+xml');
}

function loadImage(src: string): Promise<HTMLImageElement> {
  return new Promise((ok, fail) => {
    const img = new Image();
    img.onload = () => ok(img);
    img.onerror = () => fail(new Error('decode'));
    img.src = src;
  });
}

function toBlob(canvas: HTMLCanvasElement, type: string, quality?: number): Promise<Blob | null> {
  return new Promise((ok) => canvas.toBlob(ok, type, quality));
}

export async function exportRaster(format: 'png' | 'jpg'): Promise<void> {
  const built = await withCleanCanvas(buildExportSvg);
  if (!built) return;
  const pw = Math.round(built.w * RASTER_SCALE);
  const ph = Math.round(built.h * RASTER_SCALE);
  if (pw > MAX_SIDE || ph > MAX_SIDE || pw * ph > MAX_AREA) {
    await tell(FAIL_TITLE, `The diagram is too large for a ${format.toUpperCase()} picture (${pw} × ${ph} pixels); export it as SVG instead.`);
    return;
  }
  let img: HTMLImageElement;
  try {
    img = await loadImage(`data:image/svg+xml;charset=utf-8,${encodeURIComponent(built.svg)}`);
  } catch {
    await tell(FAIL_TITLE, 'The browser could not draw the diagram as a picture.');
    return;
  }
  const canvas = document.createElement('canvas');
  canvas.width = pw;
  canvas.height = ph;
  const ctx = canvas.getContext('2d');
  if (!ctx) {
    await tell(FAIL_TITLE, 'The browser offered no drawing surface for the picture.');
    return;
  }
  ctx.drawImage(img, 0, 0, pw, ph);
  let blob: Blob | null;
  try {
    blob = await toBlob(canvas, format === 'png' ? 'image/png' : 'image/jpeg', format === 'png' ? undefined : JPEG_QUALITY);
  } catch {
    await tell(FAIL_TITLE, 'The browser refused to encode the picture for security reasons.');
    return;
  }
  if (!blob) {
    await tell(FAIL_TITLE, 'The browser could not encode the picture.');
    return;
  }
  downloadBlob(blob, `${fileBase()}.${format}`);
}
