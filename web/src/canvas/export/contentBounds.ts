/** What part of the canvas an exported picture covers, and what its file is called. */
import type { Document } from '@vantrel/document';
import { contentExtent } from '../geometry';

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

/** The document name with each run of white space as one "-"; "diagram" for an empty name. */
export function exportFileBase(name: string): string {
  return name.replace(/\s+/g, '-') || 'diagram';
}
