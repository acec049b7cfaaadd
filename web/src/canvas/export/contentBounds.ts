/** What part of the canvas an exported picture covers, and what its file is called. */
import type { Document } from '@vantrel/document';
import { contentExtent } from '../../geometry';

export const EXPORT_MARGIN = 48;

export interface Bounds {
  x: number;
  y: number;
  w: number;
  h: number;
}

/** The content's extent (`contentExtent`) with the export margin around it; null without content. */
export function contentBounds(doc: Document): Bounds | null {
  const e = contentExtent(doc);
  if (!e) return null;
  const x = e.minX - EXPORT_MARGIN;
  const y = e.minY - EXPORT_MARGIN;
  return { x, y, w: e.maxX + EXPORT_MARGIN - x, h: e.maxY + EXPORT_MARGIN - y };
}

/**
 * The bounds grown to whole canvas units. The picture's size is a whole number of units: a fractional
 * height (a note's lines) would fit the view box inside it with a sliver of transparency above and
 * below, which the background does not cover and a JPG shows as grey lines.
 */
export function wholeUnits(b: Bounds): Bounds {
  const x = Math.floor(b.x);
  const y = Math.floor(b.y);
  return { x, y, w: Math.ceil(b.x + b.w) - x, h: Math.ceil(b.y + b.h) - y };
}

/** The document name with each run of white space as one "-"; "diagram" for an empty name. */
export function exportFileBase(name: string): string {
  return name.replace(/\s+/g, '-') || 'diagram';
}
